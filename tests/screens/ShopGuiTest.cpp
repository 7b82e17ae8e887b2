// GUI test: the real game in a window under Xvfb, driven with real pointer events (xdotool): open
// the shop from the HUD, buy a skin with diamonds, watch the run of highlights, look at both pages
// and at a skin previewed from the shop, close the shop and see the new skin on the ball.
// Screenshots stay in <build>/artifacts/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/store/KeyValueStore.h"
#include "support/GameWindowTest.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Shot;

// A third of the 1080 x 1920 reference: reference pixels / 3 are window pixels.
constexpr int WinW = 360, WinH = 640;
constexpr float Scale = 1.0f / 3.0f;

// The shop's light panel, the orange random button and the gold highlight ring.
bool Panel(int r, int g, int b) { return std::abs(r - 243) < 4 && std::abs(g - 246) < 4 && std::abs(b - 251) < 4; }
bool Orange(int r, int g, int b) { return r > 230 && g > 110 && g < 170 && b < 100; }
bool Gold(int r, int g, int b) { return r > 235 && g > 170 && g < 215 && b < 90; }

class ShopGui : public testsupport::GameWindowTest {
protected:
    ShopGui() : GameWindowTest("shop-gui", WinW, WinH, Scale) {}
    void SetUp() override {
        GameWindowTest::SetUp();
        if (HasFatalFailure()) return;
        // A player with diamonds to spend (the wallet's own key).
        auto store = engine::KeyValueStore::Open(save / "prefs.db");
        ASSERT_TRUE(store);
        store->SetInt("PLAYER_DIAMOND_KEY", 1000);
        store->Save();
        store.reset();
    }
    Shot Capture(const std::string& artifact = "") { return window->Capture(artifact); }
    // The panel of the shop (window pixels of its middle band).
    static int PanelPixels(const Shot& s) { return s.Count(20, 100, 340, 560, Panel); }
};

TEST_F(ShopGui, BuyASkinWithDiamondsAndSeeItOnTheBall) {
    ASSERT_TRUE(window->Start()) << "the game window did not appear";
    Tap(540, 960);  // the menu: tap to play
    testsupport::Sleep(0.5);
    Shot before = Capture("shop_0_playing.png");
    EXPECT_LT(PanelPixels(before), 2000) << "no shop yet";

    Tap(110, 1620);  // the HUD's skin button
    Shot ball = Capture("shop_ball_page.png");
    EXPECT_GT(PanelPixels(ball), 20000) << "the shop did not open";
    EXPECT_GT(ball.Count(100, 520, 200, 590, Orange), 1500) << "no random purchase button";

    // The random purchase: press and release, then look while the highlights run.
    window->MouseDown(static_cast<int>(310 * Scale), static_cast<int>(1625 * Scale));
    testsupport::Sleep(0.05);
    window->MouseUp();
    testsupport::Sleep(0.25);
    Shot run = Capture("shop_random_run.png");
    EXPECT_GT(run.Count(30, 250, 330, 480, Gold), 150) << "no highlight on the grid";
    testsupport::Sleep(1.5);
    Capture("shop_ball_bought.png");

    Tap(735, 485);  // the tail tab
    Capture("shop_tail_page.png");
    Tap(240, 1375);  // the first advertisement tail: previewed from the shop
    testsupport::Sleep(0.6);
    Shot reveal = Capture("reveal_in_shop.png");
    EXPECT_LT(PanelPixels(reveal), 20000) << "the reveal screen covers the shop";
    testsupport::Sleep(2.0);
    Capture("reveal_in_shop_decline.png");
    Tap(540, 1525);  // "No, thanks", shown after 2 s
    Shot back = Capture();
    EXPECT_GT(PanelPixels(back), 20000) << "declining returns to the shop";

    Tap(735 - 390, 485);  // back to the ball page
    Tap(1020, 210);       // close
    testsupport::Sleep(0.4);
    Shot closed = Capture("shop_closed_new_skin.png");
    EXPECT_LT(PanelPixels(closed), 2000) << "the shop did not close";
    window->Stop();
    std::string equipped = window->Pref("BALL_SKIN_KEY");
    EXPECT_NE(equipped, "");
    EXPECT_NE(equipped, "1") << "the skin bought is equipped";
    EXPECT_EQ(window->Pref("PLAYER_DIAMOND_KEY"), "900");
}

}  // namespace
