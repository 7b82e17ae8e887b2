// The autoplay bot meets the ads and the rating dialog as a player does and gets past them by
// their buttons; every level is still won.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include "game/AdOverlayDismisser.h"
#include "platform/publisher/PublisherSdk.h"
#include "support/RunProcess.h"

namespace fs = std::filesystem;
using EOverlay = engine::PublisherSdk::EOverlay;

TEST(AdOverlayDismisser, TapsCloseOnlyOnceItIsThereAndNotNowOnTheRatingDialog) {
    using carom::AdOverlayDismisser;
    EXPECT_EQ(AdOverlayDismisser::ButtonPath(static_cast<int>(EOverlay::Interstitial), false), "");
    EXPECT_EQ(AdOverlayDismisser::ButtonPath(static_cast<int>(EOverlay::Interstitial), true), "Close");
    EXPECT_EQ(AdOverlayDismisser::ButtonPath(static_cast<int>(EOverlay::Rewarded), true), "Close");
    EXPECT_EQ(AdOverlayDismisser::ButtonPath(static_cast<int>(EOverlay::Rate), false), "Dialog/NotNow");
    EXPECT_EQ(AdOverlayDismisser::ButtonPath(static_cast<int>(EOverlay::None), true), "");
}

TEST(AdOverlayDismisser, AutoplayGetsPastInterstitialsAndTheRatingDialog) {
    fs::path save = fs::temp_directory_path() / ("carom-autoplay-ads-" + std::to_string(::getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    // 22 levels: the first-day rating prompt comes at the start of level 4-1, interstitials at
    // level starts once 45 s of play have passed.
    auto r = RunProcess(std::string(CAROM_BINARY_PATH) + " --autoplay --headless --levels 22 --save-dir " + save.string() +
                        " --analytics-log " + (save / "events.jsonl").string() + " 2>/dev/null");
    EXPECT_EQ(r.code, 0) << r.out;
    std::ifstream events(save / "events.jsonl");
    std::stringstream all;
    all << events.rdbuf();
    EXPECT_NE(all.str().find("\"event\":\"ads_interstitial_show\""), std::string::npos) << "no interstitial met";
    std::ifstream reports(save / engine::PublisherSdk::ReportFileName);
    std::stringstream rep;
    rep << reports.rdbuf();
    EXPECT_NE(rep.str().find(R"("report":"rating","stars":0,"choice":"not_now")"), std::string::npos)
        << "the rating dialog was not answered with \"Not now\"";
    fs::remove_all(save);
}

#include "ads/AdsFixture.h"
#include "game/GameKeys.h"

// The desktop keys while an overlay is up: no key reaches the screens under it; Esc answers the
// rating dialog "not now" and closes an interstitial once it may be closed, but never cuts a
// rewarded ad short.
TEST(AdOverlayKeys, EscIsTheOverlaysBackKeyAndNoKeyReachesTheScreens) {
    AdsFixture f;
    f.game.StartUp();
    f.StartAds();
    f.WaitLoaded();
    std::vector<std::string> got;
    ASSERT_TRUE(f.ads->ShowIncentivizedAd("game_skill", [&](const std::string& t) { got.push_back(t); },
                                          AwardAdType::multiply_balls, "level0_1", false));
    EXPECT_FALSE(carom::GameKeys::HandleKey(SDLK_SPACE));
    EXPECT_FALSE(carom::GameKeys::HandleKey(SDLK_ESCAPE));
    EXPECT_EQ(f.sdk->Overlay(), EOverlay::Rewarded);
    f.sdk->Close();
    EXPECT_TRUE(got.empty());

    f.bridge->InterstitalShow("game_noaction");
    ASSERT_EQ(f.sdk->Overlay(), EOverlay::Interstitial);
    EXPECT_FALSE(carom::GameKeys::HandleKey(SDLK_ESCAPE)) << "not before its close button";
    f.Seconds(5.0f);
    EXPECT_TRUE(carom::GameKeys::HandleKey(SDLK_ESCAPE));
    EXPECT_EQ(f.sdk->Overlay(), EOverlay::None);

    f.sdk->ShowRateDialog({});
    EXPECT_TRUE(carom::GameKeys::HandleKey(SDLK_ESCAPE));
    EXPECT_EQ(f.sdk->LastRating(), 0);
    EXPECT_EQ(f.sdk->Overlay(), EOverlay::None);
}
