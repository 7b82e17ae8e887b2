#include <gtest/gtest.h>

#include <unistd.h>

#include "game/WorkerPool.h"

// Results come back in index order whatever the number of workers, large results included, and
// the jobs really run in other processes (a change a job makes stays in its worker).
TEST(WorkerPool, MapsInIndexOrderAcrossProcesses) {
    int touched = 0;
    auto fn = [&](size_t i) {
        ++touched;
        return std::to_string(i) + std::string(i * 997, 'x');  // some results outgrow a pipe's buffer
    };
    auto sequential = carom::WorkerPool(1).Map(40, fn);
    EXPECT_EQ(touched, 40);
    for (int jobs : {2, 3, 8, 64}) {
        touched = 0;
        EXPECT_EQ(carom::WorkerPool(jobs).Map(40, fn), sequential) << jobs << " jobs";
        EXPECT_EQ(touched, 0) << "the jobs ran in this process";
    }
    EXPECT_TRUE(carom::WorkerPool(4).Map(0, fn).empty());
}

// A worker that dies leaves empty results for its indices; the others still arrive.
TEST(WorkerPool, AWorkerThatDiesLeavesItsResultsEmpty) {
    auto out = carom::WorkerPool(2).Map(6, [](size_t i) {
        if (i == 3) ::_exit(3);
        return std::string("r") + std::to_string(i);
    });
    ASSERT_EQ(out.size(), 6u);
    EXPECT_EQ(out[0], "r0");
    EXPECT_EQ(out[2], "r2");
    EXPECT_EQ(out[4], "r4");
    EXPECT_EQ(out[1], "r1");  // worker 1 reported index 1 before it died at 3
    EXPECT_EQ(out[3], "");
    EXPECT_EQ(out[5], "");
}
