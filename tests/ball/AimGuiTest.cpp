// GUI test: in the windowed game under Xvfb, a drag made with xdotool shows the force arrow and the
// predicted path while the finger is down, and shoots the ball on release.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "support/GameWindow.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;
using testsupport::Shot;

namespace {
constexpr int W = 540, H = 960;
// Where the ball waits on the table (the start marker seen by the playing camera).
constexpr int BallX = 270, BallY = 652;

bool White(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }

// Pixels that differ clearly between two shots inside a rectangle.
int Changed(const Shot& a, const Shot& b, int x0, int y0, int x1, int y1) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            size_t i = (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
            int d = std::abs(a.px[i] - b.px[i]) + std::abs(a.px[i + 1] - b.px[i + 1]) + std::abs(a.px[i + 2] - b.px[i + 2]);
            n += d > 60;
        }
    return n;
}
}  // namespace

TEST(AimGui, ADragShowsTheArrowAndPathAndShootsOnRelease) {
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    fs::path save = fs::temp_directory_path() / ("carom-aim-gui-" + std::to_string(getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    {
        testsupport::GameWindow game(save, W, H);
        ASSERT_TRUE(game.Start({"--level", "0-1"})) << "the game window did not appear";
        game.Tap(W / 2, H / 2);  // the menu's tap to play
        testsupport::Sleep(0.8);
        Shot before = game.Capture("aim_before.png");
        ASSERT_EQ(before.width, W);
        EXPECT_GT(before.Count(BallX - 12, BallY - 12, BallX + 12, BallY + 12, White), 200) << "the ball is not at its start";

        // Pull towards the player: the shot goes up the table.
        game.MouseDown(W / 2, 700);
        for (int i = 1; i <= 8; ++i) {
            game.MouseMove(W / 2, 700 + i * 12);
            testsupport::Sleep(0.05);
        }
        testsupport::Sleep(0.3);
        Shot drag = game.Capture("aim_mid_drag.png");
        // The predicted path runs up the table ahead of the ball; the arrow lies behind it.
        EXPECT_GT(Changed(before, drag, BallX - 20, BallY - 260, BallX + 20, BallY - 30), 300) << "no predicted path";
        EXPECT_GT(Changed(before, drag, BallX - 40, BallY + 10, BallX + 40, BallY + 120), 300) << "no force arrow";

        game.MouseUp();
        testsupport::Sleep(1.0);
        Shot after = game.Capture("aim_after.png");
        EXPECT_LT(after.Count(BallX - 12, BallY - 12, BallX + 12, BallY + 12, White), 40) << "the ball did not leave";
        game.Stop();
    }
    fs::remove_all(save);
}
