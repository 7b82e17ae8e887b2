// The ad pacing controller against the local publisher SDK: interstitial triggers (idle, level
// start, level failed), the rating prompt's precedence and the rewarded request contract.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "foundation/CommonString.h"
#include "foundation/Scheduler.h"

using engine::PublisherSdk;
using EOverlay = engine::PublisherSdk::EOverlay;

namespace {

// An idle frame: no finger on the screen.
class AdPacing : public ::testing::Test {
protected:
    // StartUp runs before StartAds, and WaitLoaded then spans the 1 s load latency, so each test
    // body begins with an interstitial and a rewarded ad ready and the game clock a little past 1
    // s. The times in the tests below count from there.
    void SetUp() override {
        f.game.StartUp();
        f.StartAds();
        f.WaitLoaded();
    }
    bool InterstitialUp() const { return f.sdk->Overlay() == EOverlay::Interstitial; }
    // A member, not a static: gtest builds a new AdPacing for each test, so timers, recorded
    // events and SDK state start afresh.
    AdsFixture f;
};

// Steps one frame at a time because the moment of the request is what is checked: nothing up at
// 29.9 s, an ad between 30.0 s and 30.1 s.
TEST_F(AdPacing, IdleInterstitialComesOnTheFirstFrameBothTimersAllow) {
    // 30 s after launch the cool-down (from game clock 0) and the idle count end together; the
    // ad is asked for on the first frame where the idle count is past 30 s.
    while (f.Now() < 29.9f) f.Frames(1);
    EXPECT_FALSE(InterstitialUp());
    int frames = 0;
    // The limit of 60 frames, one second of game time, makes a missing ad fail the assertion below
    // instead of looping for ever.
    while (!InterstitialUp() && frames < 60) {
        f.Frames(1);
        ++frames;
    }
    ASSERT_TRUE(InterstitialUp());
    EXPECT_GT(f.Now(), 30.0f);
    EXPECT_LT(f.Now(), 30.1f);
    // The request itself puts the idle count back to exactly zero; without that the count would
    // still be past its limit on the next frame.
    EXPECT_EQ(f.ads->touchTimer, 0.0f);
    EXPECT_EQ(f.CountEvent("ads_interstitial_request"), 1);
}

TEST_F(AdPacing, OneFrameOfTouchRestartsTheIdleCount) {
    f.Seconds(20.0f);
    // The hook runs at the start of every frame, so it is swapped after a single frame: down in
    // the first, up in the second. Left in place it would press again on each frame.
    f.game.onFrameStart = [](engine::Input& in, uint64_t) { in.TouchDown(0, {10, 10}); };
    f.Frames(1);
    f.game.onFrameStart = [](engine::Input& in, uint64_t) { in.TouchUp(0, {10, 10}); };
    f.Frames(1);
    // With the hook gone no further input arrives, and the idle count can grow undisturbed from
    // the release.
    f.game.onFrameStart = nullptr;
    f.Seconds(25.0f);  // 46 s after launch, but only 25 s idle
    EXPECT_FALSE(InterstitialUp());
    // 25 s + 5.5 s = 30.5 s without a touch, just past the 30 s idle limit. The cool-down ended
    // long before, so the touch alone accounts for the delay.
    f.Seconds(5.5f);
    EXPECT_TRUE(InterstitialUp());
}

// Both conditions must hold at once. Here the idle count is pushed far past its limit so that only
// the cool-down, counted from the close of the last ad, can hold the next one back.
TEST_F(AdPacing, IdleCountWaitsForTheCoolDown) {
    f.Seconds(31.0f);
    ASSERT_TRUE(InterstitialUp());
    // SkipToEnd passes the 5 s close delay of the interstitial, so that Close is allowed straight
    // away.
    f.sdk->SkipToEnd();
    f.sdk->Close();
    float closedAt = f.Now();
    EXPECT_FLOAT_EQ(f.ads->lastInterstitialAdTime, closedAt);
    f.Seconds(2.0f);  // the next one is loaded again
    f.ads->touchTimer = 40.0f;  // long idle, but the cool-down runs until closedAt + 30
    // 2 s + 27 s = 29 s since the close, one second short of the cool-down.
    f.Seconds(27.0f);
    EXPECT_FALSE(InterstitialUp());
    // 40 s + 27 s = 67 s: the count keeps growing while the cool-down blocks the ad and is not
    // reset by the refusal. That is why the ad comes as soon as the cool-down ends.
    EXPECT_GT(f.ads->touchTimer, 60.0f);
    // 29 s + 1.1 s = 30.1 s since the close, so the cool-down is over.
    f.Seconds(1.1f);
    EXPECT_TRUE(InterstitialUp());
}

TEST_F(AdPacing, LevelStartNeeds45SecondsOfPlayAndTheCoolDown) {
    struct Case {
        float played;
        float sinceLastClose;
        bool shown;
    };
    // Both limits are inclusive: 45.0 s of play is enough where 44.9 s is not, and exactly 30 s
    // since the close is enough where 29 s is not.
    for (Case c : {Case{44.9f, 100.0f, false}, Case{45.0f, 100.0f, true}, Case{45.0f, 29.0f, false},
                   Case{60.0f, 30.0f, true}}) {
        SCOPED_TRACE(testing::Message() << "played " << c.played << " since close " << c.sinceLastClose);
        f.ads->interstitialAdTimer = c.played;
        f.ads->lastInterstitialAdTime = f.Now() - c.sinceLastClose;
        // A due rating prompt would take the level start instead of the interstitial, so it is
        // switched off before each start.
        f.rate->canEnterRate = false;
        f.game.levelManager->StartLevel(0.0f);
        EXPECT_EQ(InterstitialUp(), c.shown);
        // The timer restarts only when the interstitial was asked for.
        if (c.shown) EXPECT_EQ(f.ads->interstitialAdTimer, 0.0f);
        else EXPECT_GE(f.ads->interstitialAdTimer, c.played);
        if (InterstitialUp()) {
            f.sdk->SkipToEnd();
            f.sdk->Close();
        }
        // 1.5 s covers the 1 s load latency. Without the wait the next case could be refused for
        // want of a loaded ad rather than by the timers.
        f.Seconds(1.5f);  // reloaded
    }
}

// The play timer restarts on the request, whether or not an ad could be shown, while the cool-down
// moves only when an ad was really up.
TEST_F(AdPacing, LevelStartTimerRestartsEvenWithoutAnAdReady) {
    // Set before the loaded interstitial is used up, so that the reload after its close finds no
    // fill.
    engine::PublisherSdk::SetFillOverride(0.0f);
    f.sdk->SkipToEnd();
    f.ads->interstitialAdTimer = 50.0f;
    f.ads->lastInterstitialAdTime = -100.0f;
    // Use up the loaded interstitial so that the unit is empty.
    f.bridge->InterstitalShow("test");
    f.sdk->SkipToEnd();
    f.sdk->Close();
    f.Seconds(2.0f);
    // Closing the used-up ad stamped the current time here, so the cool-down has to be moved back
    // into the past again, and the play timer set anew, to make the level start due.
    f.ads->lastInterstitialAdTime = -100.0f;
    f.ads->interstitialAdTimer = 50.0f;
    f.rate->canEnterRate = false;
    f.game.levelManager->StartLevel(0.0f);
    EXPECT_FALSE(InterstitialUp());
    EXPECT_EQ(f.ads->interstitialAdTimer, 0.0f);
    EXPECT_FLOAT_EQ(f.ads->lastInterstitialAdTime, -100.0f) << "an ad not shown must not restart the cool-down";
}

TEST_F(AdPacing, DueRatingPromptTakesTheLevelStart) {
    // First-launch day, level 4: the prompt is due once 2 s of play passed.
    f.game.levelManager->SetCurLevel({4, 1});
    f.ads->lastInterstitialAdTime = -100.0f;
    // 1.9 s is below the 2 s of the prompt and also below the 45 s of the interstitial, so neither
    // may appear.
    f.ads->interstitialAdTimer = 1.9f;
    f.game.levelManager->StartLevel(0.0f);
    EXPECT_EQ(f.sdk->Overlay(), EOverlay::None) << "under 2 s neither the prompt nor an interstitial";
    // At 50 s both the prompt and the interstitial are due, which makes the precedence visible:
    // only the prompt opens and no interstitial is even requested.
    f.ads->interstitialAdTimer = 50.0f;
    f.game.levelManager->StartLevel(0.0f);
    EXPECT_EQ(f.sdk->Overlay(), EOverlay::Rate);
    EXPECT_FALSE(f.HasEvent("ads_interstitial_request"));
    EXPECT_EQ(f.ads->interstitialAdTimer, 50.0f) << "the prompt leaves the play timer alone";
    EXPECT_TRUE(f.game.Store().HasKey(RateManager::key_EnterRate));
}

TEST_F(AdPacing, LevelFailedShowsAnInterstitialOnlyAfterTheCoolDown) {
    struct Case {
        float sinceClose;
        bool shown;
    };
    for (Case c : {Case{10.0f, false}, Case{30.0f, true}}) {
        SCOPED_TRACE(c.sinceClose);
        f.ads->lastInterstitialAdTime = f.Now() - c.sinceClose;
        // 12 s of play is well under the 45 s a level start needs, so an ad shown here proves that
        // a failed level looks at the cool-down only. The saved value then shows that the timer is
        // neither used up nor restarted.
        float timer = f.ads->interstitialAdTimer = 12.0f;
        f.game.levelManager->OnLevelFailed.Invoke({0, 1});
        EXPECT_EQ(InterstitialUp(), c.shown);
        EXPECT_EQ(f.ads->interstitialAdTimer, timer);
        if (InterstitialUp()) {
            f.sdk->SkipToEnd();
            f.sdk->Close();
        }
    }
}

// ---- rewarded requests ----

class Rewarded : public AdPacing {
protected:
    // A requester following the contract: reward one frame after a callback naming its own type.
    bool Request(AwardAdType type = AwardAdType::multiply_balls, bool needTip = true) {
        // The result is true when a loaded ad was asked for and false when none was ready. True
        // does not promise that the ad appeared, as the show-failure test relies on.
        return f.ads->ShowIncentivizedAd(
            "game_skill",
            [this, type](const std::string& got) {
                // Counted before the type check, so a callback with a foreign name still shows up
                // in callbacks while rewards stays at zero.
                ++callbacks;
                received = got;
                if (got != EnumName(type)) return;
                Scheduler::Instance().AddFrame(1, false, [this] { ++rewards; });
            },
            type, "level0_1", needTip);
    }
    int callbacks = 0;
    int rewards = 0;
    std::string received;
};

TEST_F(Rewarded, WatchedToTheEndPaysOneFrameAfterTheClose) {
    f.ads->interstitialAdTimer = 40.0f;
    ASSERT_TRUE(Request());
    EXPECT_EQ(f.sdk->Overlay(), EOverlay::Rewarded);
    EXPECT_TRUE(f.bridge->isOpenAd);
    float clock = f.Now();
    f.Seconds(15.2f);  // the countdown runs on frame time while the game clock stands
    EXPECT_FLOAT_EQ(f.Now(), clock);
    EXPECT_EQ(f.sdk->RewardedRemaining(), 0.0f);
    f.sdk->Close();
    // The callback arrives synchronously inside Close, before any frame has run. Only the
    // requester's own one-frame delay puts off the reward.
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(received, "multiply_balls");
    EXPECT_EQ(rewards, 0) << "never inside the SDK's close notification";
    f.Frames(1);
    EXPECT_EQ(rewards, 1);
    // The close sets the timer to zero and the single frame since then adds 1/60 s, which gives
    // this exact value.
    EXPECT_EQ(f.ads->interstitialAdTimer, 1.0f / 60.0f) << "a paid-out ad restarts the 45 s of play";
    EXPECT_FALSE(f.ads->HasPendingRequest());
    EXPECT_FALSE(f.bridge->IncentivizedAdClose);
}

TEST_F(Rewarded, ClosedEarlyNeverCallsTheRequester) {
    f.ads->interstitialAdTimer = 40.0f;
    ASSERT_TRUE(Request());
    f.Seconds(5.0f);
    // 15 s less the 5 s watched leaves 10 s. The tolerance of 0.05 s is three frames.
    EXPECT_NEAR(f.sdk->RewardedRemaining(), 10.0f, 0.05f);
    f.sdk->Close();
    // Two frames are more than the one-frame payout delay, so a reward scheduled by mistake would
    // have arrived by now.
    f.Frames(2);
    EXPECT_EQ(callbacks, 0);
    EXPECT_EQ(rewards, 0);
    // An early close drops the pending request, unlike a failed show, which keeps it.
    EXPECT_FALSE(f.ads->HasPendingRequest());
    EXPECT_GE(f.ads->interstitialAdTimer, 40.0f);
}

TEST_F(Rewarded, ShowFailureLeavesTheRequestPendingAndCallsNothing) {
    f.sdk->Configure([] {
        auto s = AdsFixture::TestSettings();
        s.showFailureRate = 1.0f;
        s.loadLatency = 0.0f;
        return s;
    }());
    // The ad loaded in SetUp belongs to the old settings, so a load is asked for again. With zero
    // latency two frames are enough for it to arrive.
    f.bridge->RewardedLoad();
    f.Frames(2);
    // The request still answers true, because an ad was ready; the failure comes only at the show.
    ASSERT_TRUE(Request());
    f.Frames(2);
    EXPECT_EQ(f.sdk->Overlay(), EOverlay::None);
    EXPECT_FALSE(f.bridge->isOpenAd);
    EXPECT_EQ(callbacks, 0);
    EXPECT_TRUE(f.ads->HasPendingRequest()) << "the pending callback stays until the next request";
}

TEST_F(Rewarded, AnotherTypesNameGrantsNothing) {
    ASSERT_TRUE(Request(AwardAdType::revive));
    // Overwritten after the request, since this is the name the close hands to the callback. The
    // controller calls back regardless; it is the requester's comparison of "skip" with "revive"
    // that withholds the reward.
    f.ads->awardEventtype = EnumName(AwardAdType::skip);  // the close reports another type's name
    f.sdk->SkipToEnd();
    f.sdk->Close();
    f.Frames(2);
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(received, "skip");
    EXPECT_EQ(rewards, 0);
}

TEST_F(Rewarded, NothingLoadedAnswersFalseWithTheHintOncePerRequest) {
    engine::PublisherSdk::SetFillOverride(0.0f);
    ASSERT_TRUE(Request());  // uses up the loaded ad
    f.sdk->Close();
    f.Seconds(2.0f);  // the reload finds no fill
    // Drops hints recorded so far, so the counts below belong to the two refused requests alone.
    f.hints.clear();
    EXPECT_FALSE(Request());
    EXPECT_EQ(f.hints, std::vector<std::string>{CommonString::GetStringByID(1)});
    EXPECT_EQ(f.hints[0], "The Ads are loading ...");
    EXPECT_FALSE(Request(AwardAdType::multiply_balls, false));
    EXPECT_EQ(f.hints.size(), 1u) << "needTip false shows no hint";
    EXPECT_EQ(f.sdk->Overlay(), EOverlay::None);
}

// Without an SDK object a request must be refused just as when nothing is loaded: it answers
// false, shows the hint, never runs the callback and leaves no pending request behind. f.sdk is
// null here, so no overlay can be checked.
TEST(RewardedWithoutSdk, IsTheNotReadyPathNotASilentSuccess) {
    AdsFixture f(nullptr, /*withSdk=*/false);
    f.game.StartUp();
    f.StartAds();
    EXPECT_TRUE(f.bridge->CheckPlatform());
    int called = 0;
    EXPECT_FALSE(f.ads->ShowIncentivizedAd("game_skip", [&](const std::string&) { ++called; }, AwardAdType::skip,
                                           "level0_1", true));
    EXPECT_EQ(f.hints.size(), 1u);
    EXPECT_FALSE(f.ads->HasPendingRequest());
    EXPECT_FALSE(f.bridge->isOpenAd);
}

}  // namespace
