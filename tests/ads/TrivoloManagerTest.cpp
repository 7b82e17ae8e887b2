// The ad-network bridge: readiness poll and its event, the show notifications' effects, and the
// reward-button tint that follows readiness.
#include <gtest/gtest.h>

#include "ads/AdsFixture.h"
#include "support/LogCapture.h"
#include "ads/RewardBtnColor.h"
#include "platform/ui/Image.h"

using EOverlay = engine::PublisherSdk::EOverlay;

namespace {

// Starts the game but leaves StartAds to each test, so a test can change the fill rate or begin
// capturing the log before the first load. The readiness events of the whole test collect in
// states.
class Bridge : public ::testing::Test {
protected:
    void SetUp() override {
        f.game.StartUp();
        // The event is reached through a static function and outlives the fixture, while the
        // delegate captures this. It has to be removed again before the fixture is destroyed.
        TrivoloManager::eventRewardedStateUpdate().Add(onState);
    }
    // A lambda delegate equals only its own copies: the same object is added and removed.
    void TearDown() override { TrivoloManager::eventRewardedStateUpdate().Remove(onState); }

    AdsFixture f;
    std::vector<bool> states;
    engine::Delegate<void(bool)> onState{[this](bool s) { states.push_back(s); }};
};

TEST_F(Bridge, ReadinessEventFiresOnlyOnChanges) {
    // Loads take 1 s; the poll runs 1 s after start-up and then every 2 s.
    engine::PublisherSdk::SetFillOverride(0.0f);
    // The fill override is set before this call so that the very first load already finds no ad.
    f.StartAds();
    // Long enough for the polls at 1 s and 3 s, which both find the bridge as unready as it began.
    f.Seconds(5.0f);
    EXPECT_TRUE(states.empty()) << "not ready, as it was: no event";
    engine::PublisherSdk::SetFillOverride(1.0f);
    f.bridge->RewardedLoad();
    // The load takes 1 s and the next poll comes at most 2 s later. The remaining time holds
    // further polls that see no change, so one single event is expected.
    f.Seconds(6.0f);  // loaded after 1 s, seen by the next poll, then stays ready
    EXPECT_EQ(states, std::vector<bool>{true});
    EXPECT_TRUE(f.bridge->RewardedState());
}

TEST_F(Bridge, RewardedCloseWithoutRewardReloadsPollsAndTellsTheHook) {
    f.StartAds();
    f.WaitLoaded();
    std::vector<bool> hook;
    f.bridge->IncentivizedAdClose = [&](bool r) { hook.push_back(r); };
    f.bridge->currentRewardScene = "line";
    f.bridge->RewardedShow();
    EXPECT_TRUE(f.bridge->isOpenAd);
    // Closed without SkipToEnd, so the ad was not watched to its end and the hook receives false.
    f.sdk->Close();
    EXPECT_EQ(hook, std::vector<bool>{false});
    EXPECT_FALSE(f.bridge->isOpenAd);
    EXPECT_FALSE(f.bridge->RewardedState()) << "polled at once: the shown ad is used up";
    EXPECT_EQ(f.sdk->PendingLoads(), 1) << "a reload was asked for";
    // The true came from the poll that saw the first ad loaded, the false from the poll made on
    // closing. No time passes between Close and these checks.
    EXPECT_EQ(states, (std::vector<bool>{true, false}));
}

TEST_F(Bridge, IsOpenAdEndsAtTheRewardedNotification) {
    f.StartAds();
    f.WaitLoaded();
    // Starts as true so that the test also fails if the hook is not called at all.
    bool openAtClose = true;
    f.bridge->IncentivizedAdClose = [&](bool) { openAtClose = f.bridge->isOpenAd; };
    f.bridge->RewardedShow();
    f.sdk->SkipToEnd();
    f.sdk->Close();
    EXPECT_FALSE(openAtClose);
}

TEST_F(Bridge, InterstitialCloseStampsTheCoolDownAndAFailureDoesNot) {
    f.StartAds();
    f.WaitLoaded();
    f.Seconds(3.0f);
    f.bridge->InterstitalShow("game_noaction");
    ASSERT_EQ(f.sdk->Overlay(), EOverlay::Interstitial);
    f.sdk->Close();
    EXPECT_EQ(f.sdk->Overlay(), EOverlay::Interstitial) << "the close button comes after 5 s";
    f.Seconds(5.0f);
    ASSERT_TRUE(f.sdk->CloseButtonShown());
    // Read before Close because the stamp should be the moment of closing; no frame runs in
    // between.
    float now = f.Now();
    f.sdk->Close();
    EXPECT_FLOAT_EQ(f.ads->lastInterstitialAdTime, now);
    EXPECT_EQ(f.sdk->PendingLoads(), 1);

    auto s = AdsFixture::TestSettings();
    s.showFailureRate = 1.0f;
    f.sdk->Configure(s);
    // Lets the reload asked for by the first close finish, since a load takes 1 s. The second show
    // then has an ad and fails only because of the failure rate.
    f.Seconds(1.5f);
    // A marker value: if the failed show stamped the cool-down, it would be overwritten with the
    // current time.
    f.ads->lastInterstitialAdTime = 1.0f;
    f.bridge->InterstitalShow("game_noaction");
    f.Frames(1);
    EXPECT_EQ(f.sdk->Overlay(), EOverlay::None);
    EXPECT_FALSE(f.bridge->isOpenAd);
    EXPECT_FLOAT_EQ(f.ads->lastInterstitialAdTime, 1.0f);
    EXPECT_EQ(f.sdk->PendingLoads(), 0) << "no reload after a show failure";
}

TEST_F(Bridge, BannerAndBadgeGoToTheSdk) {
    f.StartAds();
    f.ads->ShowBannerAd();
    EXPECT_TRUE(f.sdk->BannerShown());
    f.ads->HideBannerAd();
    EXPECT_FALSE(f.sdk->BannerShown());
    f.ads->ShowRewardedBadgeView(AwardAdType::Ads_shop, "shop_ball_diamond");
    EXPECT_EQ(f.sdk->BadgeNotices(), std::vector<std::string>{"Ads_shop/shop_ball_diamond"});
}

TEST_F(Bridge, RewardButtonTintFollowsReadiness) {
    f.StartAds();
    f.WaitLoaded();
    ASSERT_TRUE(f.bridge->RewardedState());
    auto* btn = f.game.scene.CreateObject("RewardBtn");
    // The object stays inactive while it is put together, so the tint component is not enabled
    // until OtherGraphic is filled in. Activating it then colours both images.
    btn->SetActive(false);
    auto* image = btn->AddComponent<engine::ui::Image>();
    auto* extra = f.game.scene.CreateObject("Icon", btn->GetTransform())->AddComponent<engine::ui::Image>();
    // Black is neither of the two tints, so the white expected below must have been set by the
    // component.
    image->SetColor({0, 0, 0, 1});
    auto* tint = btn->AddComponent<RewardBtnColor>();
    tint->OtherGraphic = {extra};
    btn->SetActive(true);
    EXPECT_EQ(image->GetColor(), engine::Color(1, 1, 1, 1)) << "white at once, without waiting for an event";
    EXPECT_EQ(extra->GetColor(), engine::Color(1, 1, 1, 1));
    f.bridge->RewardedShow();  // uses the ad up
    // Closing polls readiness at once, so both images turn half grey without any time passing.
    f.sdk->Close();
    EXPECT_EQ(image->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(extra->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));
    btn->SetActive(false);
    // 4 s cover the 1 s reload and the 2 s between polls, so readiness does return in this time
    // and the unchanged grey shows that the inactive button ignored it.
    f.Seconds(4.0f);  // ready again, but the disabled button no longer listens
    EXPECT_EQ(image->GetColor(), engine::Color(0.5f, 0.5f, 0.5f, 1));
}

TEST_F(Bridge, ShowLogLinesAreTheDocumentedTexts) {
    // Capturing begins before StartAds because the interstitial's load line is written while the
    // ads load, long before the show.
    LogCapture log;
    f.StartAds();
    f.WaitLoaded();
    f.bridge->RewardedShow();
    f.Frames(1);
    f.sdk->SkipToEnd();
    f.sdk->Close();
    // The lines are looked for one by one, so their order is not tested. The last one stops at the
    // dash, which leaves the rest of the wrapper id open.
    for (const char* line : {"Rewarded AdWrapper onAdImpression unitId=rwd0000001 adSourceName=test_source",
                             "Rewarded AdWrapper onAdRewarded unitId=rwd0000001 adSourceName=test_source",
                             "Rewarded AdWrapper onAdClosed unitId=rwd0000001 adSourceName=test_source hasRewarded=True",
                             "Interstitial onAdLoaded unitId=itl0000001 adWrapperId = itl0000001-"})
        EXPECT_TRUE(log.Contains(line)) << line;
}

}  // namespace
