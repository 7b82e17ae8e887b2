// GUI test: the game loop in a window under Xvfb, driven with real pointer events and keys
// (xdotool) as a player would: lose a level on purpose, game over, restart; pause and resume with
// Esc; lose again and revive by watching the local advertisement to its end, then play on with
// new balls and a full skill bar; end a diamond level, win screen, multiply by advertisement, go
// on. Screenshots of the HUD, the game-over, win, pause and ad screens stay in <build>/artifacts/.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/GameWindowTest.h"

namespace {

namespace fs = std::filesystem;

// Half the 1080 x 1920 reference: reference pixels / 2 are window pixels.
constexpr int WinW = 540, WinH = 960;
constexpr float Scale = 0.5f;

using testsupport::Shot;

bool Teal(int r, int g, int b) { return r < 80 && g > 160 && g < 215 && b > 150 && b < 200; }
bool Orange(int r, int g, int b) { return r > 230 && g > 110 && g < 170 && b < 100; }
bool Gold(int r, int g, int b) { return r > 235 && g > 175 && g < 215 && b < 90; }
// The dimmed backdrop of a result screen or the pause overlay over the table.
bool Dim(int r, int g, int b) { return r < 120 && g < 140 && b < 150; }

class HudGui : public testsupport::GameWindowTest {
protected:
    HudGui() : GameWindowTest("hud-gui", WinW, WinH, Scale) {}
    void Key(const std::string& key) {
        testsupport::Shell("xdotool key --window $(xdotool search --name '^Carom$' | head -1) " + key + " 2>/dev/null");
        testsupport::Sleep(0.5);
    }
    // A short pull towards the top of the screen: the ball goes back, away from the targets.
    void WeakShotBackwards() {
        window->MouseDown(270, 700);
        for (int i = 1; i <= 8; ++i) {
            window->MouseMove(270, 700 - i * 10);
            testsupport::Sleep(0.03);
        }
        window->MouseUp();
        testsupport::Sleep(0.5);
    }
    // Shoot and give the ball up with the reset button, once per ball: the level is lost.
    // On a loaded machine a pull can come too short to shoot (its moves arrive in one frame), so
    // the game-over card is waited for, and a ball still left is spent the same way, as a player
    // would try again.
    void LoseTheLevel(int balls) {
        for (int i = 0; i < balls + 3; ++i) {
            if (i >= balls && GameOverShows(4.0)) return;
            WeakShotBackwards();
            testsupport::Sleep(0.6);  // an armed skill's fan leaves first; reset opens 0.2 s after the ball's push
            Tap(278, 1920 - 300);  // reset
        }
        GameOverShows(4.0);
    }
    bool GameOverShows(double seconds) {
        for (double waited = 0; waited < seconds; waited += 0.25) {
            if (CardPixels(window->Capture(), Teal) > 3000) return true;
            testsupport::Sleep(0.25);
        }
        return false;
    }
    // The result card's middle band (reference pixels 180..900 wide, 700..1300 high).
    static int CardPixels(const Shot& s, bool (*match)(int, int, int)) {
        return s.Count(static_cast<int>(180 * Scale), static_cast<int>(700 * Scale), static_cast<int>(900 * Scale),
                       static_cast<int>(1300 * Scale), match);
    }
    // The strip of sky left of the table (light in play, dark under a backdrop).
    static int DimPixels(const Shot& s) { return s.Count(0, 300, 15, 400, Dim); }
    // The skill button's "READY" pill (bottom right).
    static int ReadyPixels(const Shot& s) {
        return s.Count(static_cast<int>(850 * Scale), static_cast<int>(1440 * Scale), WinW, static_cast<int>(1560 * Scale),
                       Gold);
    }
    // Watches the rewarded advertisement to the end of its countdown, then taps its close button
    // (top right of the overlay).
    void WatchAdToTheEnd(const std::string& artifact) {
        testsupport::Sleep(2.0);
        window->Capture(artifact);
        testsupport::Sleep(14.5);
        Tap(1080 - 40 - 65, 40 + 65);
        testsupport::Sleep(1.0);
    }
};

TEST_F(HudGui, LoseRestartPauseThenLoseAndReviveByAd) {
    ASSERT_TRUE(window->Start()) << "the game window did not appear";
    Tap(540, 1050);  // the menu's tap to play
    testsupport::Sleep(0.8);
    Shot hud = window->Capture("hud_playing.png");
    // The level badges of the HUD's header (teal current, orange next).
    EXPECT_GT(hud.Count(0, 50, WinW, 200, Teal), 400) << "no HUD header";
    EXPECT_GT(hud.Count(0, 50, WinW, 200, Orange), 400);

    // The first trajectory line is free: its button turns into the countdown ring. The badge's
    // strip ends short of the skill button, whose gold "READY" ring pulses into x > 845.
    auto freePill = [](const Shot& s) {
        return s.Count(static_cast<int>(700 * Scale), static_cast<int>(1500 * Scale), static_cast<int>(840 * Scale),
                       static_cast<int>(1580 * Scale), Gold);
    };
    EXPECT_GT(freePill(hud), 200) << "no FREE badge on the line button";
    Tap(1080 - 290, 1920 - 300);
    Shot counting = window->Capture("hud_line_countdown.png");
    EXPECT_LT(freePill(counting), 50) << "the free line was not taken";

    LoseTheLevel(3);
    Shot over = window->Capture("game_over.png");
    EXPECT_GT(CardPixels(over, Teal), 3000) << "no game-over screen with its revive button";
    EXPECT_GT(DimPixels(over), 1000);

    Tap(540, 1920 - 720);  // restart (the card's lower button)
    // Back at the group's first level, the game offers a skin; its decline button shows after 2 s.
    testsupport::Sleep(2.5);
    window->Capture("reveal_offer_after_restart.png");
    Tap(540, 1510);  // "No, thanks"
    testsupport::Sleep(0.8);
    Shot again = window->Capture();
    EXPECT_LT(DimPixels(again), 100) << "restart did not close the game-over screen";

    Key("Escape");
    Shot paused = window->Capture("pause.png");
    EXPECT_GT(DimPixels(paused), 1000) << "Esc did not open the pause overlay";
    Key("Escape");
    EXPECT_LT(DimPixels(window->Capture()), 100) << "Esc did not resume";

    // Spend the first-launch skill, so that the bar is empty before the revive.
    EXPECT_GT(ReadyPixels(window->Capture()), 300) << "the first launch's full skill bar";
    Tap(1080 - 118, 1920 - 306);
    EXPECT_LT(ReadyPixels(window->Capture()), 50) << "arming the skill did not empty the bar";

    LoseTheLevel(3);
    EXPECT_GT(CardPixels(window->Capture(), Teal), 3000) << "no game-over screen the second time";
    Tap(540, 960 - 40 + 60);  // revive
    WatchAdToTheEnd("ad_revive.png");
    Shot revived = window->Capture("hud_revived.png");
    EXPECT_LT(DimPixels(revived), 100) << "the revive did not close the game-over screen";
    EXPECT_GT(ReadyPixels(revived), 300) << "the revive did not fill the skill bar";
    // Play on: a new ball can be shot and reset.
    WeakShotBackwards();
    Tap(278, 1920 - 300);
    EXPECT_LT(DimPixels(window->Capture()), 100) << "the revived level ended at once";
}

TEST_F(HudGui, DiamondLevelEndsOnTheWinScreenAndTheClaimGoesOn) {
    ASSERT_TRUE(window->Start({"--level", "0-5"})) << "the game window did not appear";
    Tap(540, 1050);
    testsupport::Sleep(0.8);
    WeakShotBackwards();
    Tap(278, 1920 - 300);  // reset: the single ball is spent, the level ends
    testsupport::Sleep(1.0);
    Shot win = window->Capture("game_win.png");
    EXPECT_GT(CardPixels(win, Orange), 3000) << "no win screen with its claim button";
    EXPECT_GT(CardPixels(win, Gold), 300) << "no multiplier badge";
    Tap(540, 960 - 40 + 120);  // claim: the advertisement multiplies the diamonds
    WatchAdToTheEnd("ad_win.png");
    EXPECT_LT(DimPixels(window->Capture("hud_after_win.png")), 100) << "the claim did not go on";
}

}  // namespace
