// GUI test: a rewarded ad in the windowed game under Xvfb, asked for and closed with real pointer
// events (xdotool): the HUD's extra-balls button while the skill energy is not full opens the ad
// overlay with its countdown; closing it early pays nothing; the next one watched to the end pays
// (the skill is filled). Screenshots of the overlay stay in <build>/artifacts/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameWindowTest.h"

namespace {

namespace fs = std::filesystem;

// Half the 1080 x 1920 reference: reference pixels / 2 are window pixels.
constexpr int WinW = 540, WinH = 960;
constexpr float Scale = 0.5f;

using testsupport::Shot;

// The overlay's opaque backdrop (#0B1020).
bool Night(int r, int g, int b) { return r < 25 && g < 30 && b < 45; }
// The countdown's pill (#2B3A55).
bool Pill(int r, int g, int b) { return r > 35 && r < 52 && g > 50 && g < 68 && b > 76 && b < 95; }
// The house ad's ball: its orange stripes.
bool Orange(int r, int g, int b) { return r > 200 && g > 90 && g < 170 && b < 90; }

class AdOverlayGui : public testsupport::GameWindowTest {
protected:
    AdOverlayGui() : GameWindowTest("ad-gui", WinW, WinH, Scale) {}
    // The left margin beside the table: the backdrop of the overlay when one is up.
    static int Backdrop(const Shot& s) { return s.Count(0, 300, 20, 600, Night); }
    static int CountdownPill(const Shot& s) { return s.Count(150, 20, 390, 68, Pill); }
    static int Card(const Shot& s) { return s.Count(120, 200, 420, 500, Orange); }
    // Taps the extra-balls button until a rewarded ad is shown (the first load, or the reload after
    // a close, takes 2 s of game time, which lags real time on a busy machine).
    bool RequestAd(int shown) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            Tap(962, 1920 - 306);
            if (Events("ads_RV_show") == shown) return true;
            testsupport::Sleep(1.0);
        }
        return false;
    }
    // The number of events of that name in the analytics log so far.
    int Events(const std::string& name) {
        std::ifstream in(save / "events.jsonl");
        int n = 0;
        for (std::string line; std::getline(in, line);) n += line.find("\"event\":\"" + name + "\"") != std::string::npos;
        return n;
    }
};

TEST_F(AdOverlayGui, RewardedAdClosedEarlyPaysNothingWatchedToTheEndPays) {
    // The first launch fills the skill energy as a gift; on the second the energy starts empty,
    // so the extra-balls button asks for a rewarded ad.
    ASSERT_TRUE(window->Start()) << "the game window did not appear";
    window->Stop();
    ASSERT_TRUE(window->Start({"--analytics-log", (save / "events.jsonl").string()}));
    Tap(540, 1050);  // the menu's tap to play
    testsupport::Sleep(1.5);

    ASSERT_TRUE(RequestAd(1)) << "the extra-balls button never showed an ad";
    Shot ad = window->Capture("ad_rewarded_countdown.png");
    EXPECT_GT(Backdrop(ad), 5000) << "no full-screen overlay";
    EXPECT_GT(CountdownPill(ad), 3000) << "no countdown";
    EXPECT_GT(Card(ad), 3000) << "no house-ad card";
    
    // Closed a few seconds in: the overlay goes, nothing is paid.
    testsupport::Sleep(2.0);
    Tap(975, 105);
    Shot after = window->Capture();
    EXPECT_LT(Backdrop(after), 100) << "the close button did not close the ad";
    EXPECT_EQ(Events("ads_RV_complete"), 1);
    EXPECT_EQ(Events("skill_obtain"), 0) << "an ad closed early paid a reward";

    // The next one, watched to the end (15 s of frame time, with a margin for slow frames), pays
    // once closed.
    testsupport::Sleep(1.5);
    ASSERT_TRUE(RequestAd(2));
    testsupport::Sleep(17.0);
    Shot done = window->Capture("ad_rewarded_watched.png");
    EXPECT_GT(Backdrop(done), 5000) << "the overlay closed by itself";
    EXPECT_EQ(Events("skill_obtain"), 0) << "paid before the close";
    Tap(975, 105);
    Shot paid = window->Capture("ad_rewarded_paid.png");
    EXPECT_LT(Backdrop(paid), 100);
    EXPECT_EQ(Events("ads_RV_complete"), 2);
    EXPECT_EQ(Events("skill_obtain"), 1) << "the reward was not delivered";
}

}  // namespace
