/*
 * Feeds stored byte files to the fuzz targets as ordinary tests, without a fuzzer. Each target
 * becomes one test case, its name selects a corpus subdirectory, and each run must return 0.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "FuzzTargets.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace fs = std::filesystem;

// Every committed corpus input (the seeds and what fuzz runs found) goes through its target
// again: a fault a fuzz run once found cannot come back unnoticed.
class FuzzCorpus : public ::testing::TestWithParam<FuzzTarget> {};

TEST_P(FuzzCorpus, EveryInputIsReadWithoutAFault) {
    const FuzzTarget& target = GetParam();
    fs::path dir = fs::path(CAROM_FUZZ_CORPUS_DIR) / target.name;
    ASSERT_TRUE(fs::is_directory(dir)) << "every target has a corpus: " << dir;
    std::vector<fs::path> inputs;
    for (auto& e : fs::directory_iterator(dir))
        if (e.is_regular_file()) inputs.push_back(e.path());
    EXPECT_FALSE(inputs.empty()) << dir;
    // Directory iteration order is unspecified; sorting makes a failure that depends on an earlier
    // input repeatable.
    std::sort(inputs.begin(), inputs.end());
    for (const auto& input : inputs) {
        SCOPED_TRACE(input.string());
        std::ifstream in(input, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_EQ(target.run(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
    // These settings are static and outlive the test, so they are put to fixed values for whatever
    // runs next in the same process.
    engine::Log::SetFilter(engine::ELogLevel::Info);
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    engine::Resources::ClearCache();
}

// The target's name becomes part of the test name, so it must be unique and use characters
// googletest accepts there.
INSTANTIATE_TEST_SUITE_P(Targets, FuzzCorpus, ::testing::ValuesIn(FuzzTargets()),
                         [](const ::testing::TestParamInfo<FuzzTarget>& info) { return std::string(info.param.name); });
