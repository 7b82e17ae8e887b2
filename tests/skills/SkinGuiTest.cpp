// GUI test: a save that wears the neon ball and the rainbow tail shows them on the table in the
// windowed game under Xvfb, before and during a shot made with real pointer events.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/store/KeyValueStore.h"
#include "support/GameWindow.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;
using testsupport::Shot;

namespace {
constexpr int W = 540, H = 960;
constexpr int BallX = 270, BallY = 652;  // the ball at its start, seen by the playing camera

bool White(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
// The neon ball's dark body between its glowing lines.
bool NeonBody(int r, int g, int b) { return std::max({r, g, b}) < 70 && b > r; }
// The rainbow trail's warm band; the table is mint and the default trail white.
bool RainbowWarm(int r, int g, int b) { return r > 190 && g > 100 && g < 180 && b < 120; }
}  // namespace

TEST(SkinGui, TheEquippedBallAndTailShowOnTheTable) {
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    fs::path save = fs::temp_directory_path() / ("carom-skin-gui-" + std::to_string(getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    {
        auto store = engine::KeyValueStore::Open(save / "prefs.db");
        ASSERT_TRUE(store);
        store->SetString("GOT_BALL_SKIN_KEY", "1,9,");
        store->SetString("GOT_TAIL_SKIN_KEY", "1,10,");
        store->SetInt("BALL_SKIN_KEY", 9);   // Ball_Neon
        store->SetInt("TAIL_SKIN_KEY", 10);  // Tail_Rainbow
    }
    {
        testsupport::GameWindow game(save, W, H);
        ASSERT_TRUE(game.Start({"--level", "0-1"})) << "the game window did not appear";
        game.Tap(W / 2, H / 2);  // the menu's tap to play
        testsupport::Sleep(0.8);
        // The finger goes down for the shot first: that hides the HUD's aiming tip, whose hand
        // points at the ball.
        game.MouseDown(W / 2, 700);
        testsupport::Sleep(0.3);
        Shot ready = game.Capture("skin_ball_ready.png");
        ASSERT_EQ(ready.width, W);
        EXPECT_LT(ready.Count(BallX - 12, BallY - 12, BallX + 12, BallY + 12, White), 100) << "the default white ball";
        EXPECT_GT(ready.Count(BallX - 14, BallY - 14, BallX + 14, BallY + 14, NeonBody), 80) << "no neon ball at the start";

        for (int i = 1; i <= 8; ++i) {
            game.MouseMove(W / 2, 700 + i * 16);
            testsupport::Sleep(0.04);
        }
        game.MouseUp();
        // On its way up the table (short of the target) with the rainbow streak behind it. A
        // loaded machine draws fewer frames per second, so look a few times.
        Shot rolling;
        int ball = 0, trail = 0;
        for (int attempt = 0; attempt < 8 && (ball <= 40 || trail <= 20); ++attempt) {
            testsupport::Sleep(attempt == 0 ? 0.2 : 0.1);
            rolling = game.Capture("skin_ball_rolling.png");
            ball = rolling.Count(BallX - 20, BallY - 200, BallX + 20, BallY + 10, NeonBody);
            trail = rolling.Count(BallX - 20, BallY - 200, BallX + 20, BallY + 10, RainbowWarm);
        }
        EXPECT_GT(ball, 40) << "the neon ball";
        EXPECT_GT(trail, 20) << "no rainbow trail";
        game.Stop();
    }
    fs::remove_all(save);
}
