#include <algorithm>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "foundation/Scheduler.h"

namespace FoundationTests {

using OnScheduler = Scheduler::OnScheduler;

// A callback target: every firing appends its name to a shared log; an optional action runs after.
struct Target {
    std::string name;
    std::vector<std::string>* log;
    std::function<void()> then;
    void Fire() {
        log->push_back(name);
        if (then) then();
    }
    OnScheduler Cb() { return OnScheduler(this, &Target::Fire); }
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override {
        sched.SetTimeSource([this] { return now; });
    }
    Target Make(std::string name) { return Target{std::move(name), &log, {}}; }
    // Ticks until the tick counter reaches `n`.
    void TickTo(uint32_t n) {
        while (sched.CurFrame() < n) sched.Update();
    }

    Scheduler sched;
    double now = 0.0;
    std::vector<std::string> log;
};

TEST_F(SchedulerTest, OneFrameEntryRunsOnceOnTheNextTick) {
    Target a = Make("a");
    sched.AddFrame(1, false, a.Cb());
    sched.Update();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
    sched.Update();
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(sched.FrameCount(), 0u);
}

TEST_F(SchedulerTest, LoopingFrameEntryCountsFromThePreviousDueFrame) {
    Target a = Make("a");
    std::vector<uint32_t> ticks;
    a.then = [&] { ticks.push_back(sched.CurFrame()); };
    TickTo(10);
    sched.AddFrame(3, true, a.Cb());
    TickTo(19);
    EXPECT_EQ(ticks, (std::vector<uint32_t>{13, 16, 19}));
    sched.RemoveFrame(a.Cb());  // a callback rebuilt from the same object and method is equal
    TickTo(30);
    EXPECT_EQ(ticks.size(), 3u);
}

// The time is read once for the entries of a pass, and again after a callback: one that moves it
// makes the entries after it due in the same pass, those before it wait for the next tick; a
// frame entry's callback moves it before the timer pass reads it.
TEST_F(SchedulerTest, TimerEntriesSeeTheTimeAsItStandsWhenExamined) {
    Target early = Make("early"), mover = Make("mover"), late = Make("late"), frame = Make("frame");
    sched.AddTimer(2.0f, false, early.Cb());
    sched.AddTimer(1.0f, false, mover.Cb());
    sched.AddTimer(2.0f, false, late.Cb());
    mover.then = [&] { now = 2.0; };
    now = 1.0;
    sched.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"mover", "late"}));
    sched.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"mover", "late", "early"}));

    log.clear();
    sched.AddTimer(1.0f, false, late.Cb());  // due at 3
    sched.AddFrame(1, false, frame.Cb());
    frame.then = [&] { now = 3.0; };
    sched.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"frame", "late"}));
}

TEST_F(SchedulerTest, DueTimersFireInInsertionOrderNotDueTime) {
    Target a = Make("A"), b = Make("B");
    sched.AddTimer(2.0f, false, a.Cb());
    sched.AddTimer(1.0f, false, b.Cb());
    now = 2.5f;
    sched.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"A", "B"}));
}

TEST_F(SchedulerTest, TimerDuplicatesAreDecidedByCallbackPeriodAndLoop) {
    Target a = Make("a");
    sched.AddTimer(1.0f, false, a.Cb());
    now = 0.5f;
    sched.AddTimer(1.0f, false, a.Cb());  // no-op: the first keeps its due time
    EXPECT_EQ(sched.TimerCount(), 1u);
    EXPECT_TRUE(sched.IsAddTimer(1.0f, false, a.Cb()));
    sched.AddTimer(1.0f, true, a.Cb());
    EXPECT_EQ(sched.TimerCount(), 2u);
    now = 1.0f;
    sched.Update();
    EXPECT_EQ(log.size(), 1u);  // only the first: the looping one is due at 1.5
}

TEST_F(SchedulerTest, RemoveTimerTakesOnlyTheEarlierEntry) {
    Target a = Make("a");
    sched.AddTimer(1.0f, false, a.Cb());
    sched.AddTimer(2.0f, false, a.Cb());
    sched.RemoveTimer(a.Cb());
    ASSERT_EQ(sched.TimerCount(), 1u);
    now = 1.5f;
    sched.Update();
    EXPECT_TRUE(log.empty());
    now = 2.0f;
    sched.Update();
    EXPECT_EQ(log.size(), 1u);
    sched.RemoveTimer(OnScheduler());  // empty callback: nothing
    sched.RemoveTimer(a.Cb());         // not scheduled: nothing
}

TEST_F(SchedulerTest, LoopingTimerRemovingItselfStillLetsTheNextEntryFire) {
    Target a = Make("a"), b = Make("b");
    a.then = [&] { sched.RemoveTimer(a.Cb()); };
    sched.AddTimer(1.0f, true, a.Cb());
    sched.AddTimer(1.0f, false, b.Cb());
    now = 1.0f;
    sched.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(sched.TimerCount(), 0u);
    now = 5.0f;
    sched.Update();
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SchedulerTest, OneShotRemovingAnEarlierPendingEntryKeepsTheWalkIntact) {
    Target pending = Make("pending"), fired = Make("fired"), after = Make("after");
    fired.then = [&] { sched.RemoveFrame(pending.Cb()); };
    sched.AddFrame(5, false, pending.Cb());
    sched.AddFrame(1, false, fired.Cb());
    sched.AddFrame(1, false, after.Cb());
    sched.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"fired", "after"}));
    EXPECT_EQ(sched.FrameCount(), 0u);
    TickTo(10);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(SchedulerTest, EntriesAddedDuringAPassAreExaminedInIt) {
    Target a = Make("a"), zero = Make("zero"), next = Make("next"), t0 = Make("t0"), late = Make("late");
    a.then = [&] {
        sched.AddFrame(0, false, zero.Cb());  // due now: fires in this pass
        sched.AddFrame(1, false, next.Cb());  // due on the following tick
    };
    late.then = [&] { sched.AddTimer(0.0f, false, t0.Cb()); };
    sched.AddFrame(1, false, a.Cb());
    sched.AddTimer(1.0f, false, late.Cb());
    now = 1.0f;
    sched.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "zero", "late", "t0"}));
    sched.Update();
    EXPECT_EQ(log.back(), "next");
}

TEST_F(SchedulerTest, LoopingEntriesFireAtMostOncePerTick) {
    Target f = Make("f"), t = Make("t"), z = Make("z");
    sched.AddFrame(0, true, f.Cb());
    sched.AddTimer(1.0f, true, t.Cb());
    sched.AddTimer(0.0f, true, z.Cb());
    now = 3.5f;  // a long frame: three periods of t are due
    sched.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"f", "t", "z"}));
    sched.Update();
    sched.Update();
    EXPECT_EQ(std::count(log.begin(), log.end(), "t"), 3);  // caught up one per tick
    sched.Update();
    EXPECT_EQ(std::count(log.begin(), log.end(), "t"), 3);  // next due at 4
    EXPECT_EQ(std::count(log.begin(), log.end(), "f"), 4);
    EXPECT_EQ(std::count(log.begin(), log.end(), "z"), 4);
}

TEST_F(SchedulerTest, AThrowingCallbackEndsTheTickAndStaysScheduled) {
    Target bad = Make("bad"), good = Make("good");
    int failures = 1;
    bad.then = [&] {
        if (failures-- > 0) throw std::runtime_error("boom");
    };
    sched.AddFrame(1, false, bad.Cb());
    sched.AddFrame(1, false, good.Cb());
    EXPECT_THROW(sched.Update(), std::runtime_error);
    EXPECT_EQ(log, std::vector<std::string>{"bad"});
    EXPECT_EQ(sched.FrameCount(), 2u);
    sched.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"bad", "bad", "good"}));
    EXPECT_EQ(sched.FrameCount(), 0u);
}

TEST_F(SchedulerTest, UpdatorsRunEveryTickAfterTimersAndSurviveRemovalDuringThePass) {
    Target u1 = Make("u1"), u2 = Make("u2"), u3 = Make("u3"), timer = Make("timer");
    u1.then = [&] { sched.RemoveUpdator(u1.Cb()); };
    sched.AddUpdator(u1.Cb());
    sched.AddUpdator(u2.Cb());
    sched.AddUpdator(u3.Cb());
    sched.AddTimer(0.0f, false, timer.Cb());
    sched.Update();
    EXPECT_EQ(log, (std::vector<std::string>{"timer", "u1", "u2", "u3"}));
    sched.Update();
    EXPECT_EQ(log.size(), 6u);
    EXPECT_FALSE(sched.RemoveUpdator(u1.Cb()));
    EXPECT_TRUE(sched.RemoveUpdator(u2.Cb()));
}

TEST_F(SchedulerTest, LambdaCallbacksAreDistinct) {
    int runs = 0;
    OnScheduler a([&] { ++runs; });
    OnScheduler b([&] { ++runs; });
    sched.AddTimer(1.0f, false, a);
    sched.AddTimer(1.0f, false, b);  // not a duplicate of a
    EXPECT_EQ(sched.TimerCount(), 2u);
    sched.RemoveTimer(OnScheduler([] {}));
    EXPECT_EQ(sched.TimerCount(), 2u);
    sched.RemoveTimer(a);
    EXPECT_EQ(sched.TimerCount(), 1u);
}

// Hours into a run a float clock is too coarse for the deadline: 0.01 s after 100 000 s would round
// to 100 000.0078 and fire a frame early, or as late as 100 000.0156.
TEST_F(SchedulerTest, TimerDeadlineKeepsItsPrecisionLateInARun) {
    Target a = Make("a");
    now = 100000.0;
    sched.AddTimer(0.01f, false, a.Cb());
    now = 100000.0085;
    sched.Update();
    EXPECT_TRUE(log.empty());
    now = 100000.0 + static_cast<double>(0.01f);
    sched.Update();
    EXPECT_EQ(log, std::vector<std::string>{"a"});
}

}  // namespace FoundationTests
