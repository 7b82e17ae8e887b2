// GUI test: in the windowed game under Xvfb, the count of balls floats beside the ball on its own
// dark badge: legible whatever the floor, not covered by the ball, still clear while the player
// aims straight up the table (real pointer events), and gone once the ball is shot.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/GameWindow.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;
using testsupport::Shot;

namespace {
constexpr int W = 540, H = 960;
constexpr int BallX = 270, BallY = 652;
// The badge, left of the ball and a little above it.
constexpr int BadgeX0 = 200, BadgeY0 = 590, BadgeX1 = 258, BadgeY1 = 650;

bool BadgeInk(int r, int g, int b) { return r < 60 && g < 70 && b > 45 && b < 100; }
bool White(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
}  // namespace

TEST(BallCountGui, TheCountShowsOnABadgeBesideTheBall) {
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    fs::path save = fs::temp_directory_path() / ("carom-ballcount-gui-" + std::to_string(getpid()));
    fs::remove_all(save);
    fs::create_directories(save);
    {
        testsupport::GameWindow game(save, W, H);
        ASSERT_TRUE(game.Start({"--level", "0-1"})) << "the game window did not appear";
        game.Tap(W / 2, H / 2);  // the menu's tap to play
        testsupport::Sleep(1.0);
        Shot ready = game.Capture("ball_count_ready.png");
        EXPECT_GT(ready.Count(BadgeX0, BadgeY0, BadgeX1, BadgeY1, BadgeInk), 500) << "no badge beside the ball";
        EXPECT_GT(ready.Count(BadgeX0 + 12, BadgeY0 + 8, BadgeX1 - 12, BadgeY1 - 8, White), 60) << "no digit on the badge";
        EXPECT_GT(ready.Count(BallX - 12, BallY - 12, BallX + 12, BallY + 12, White), 200) << "the badge covers the ball";

        game.MouseDown(W / 2, 700);
        for (int i = 1; i <= 8; ++i) {
            game.MouseMove(W / 2, 700 + i * 12);
            testsupport::Sleep(0.05);
        }
        testsupport::Sleep(0.3);
        Shot aiming = game.Capture("ball_count_aiming.png");
        EXPECT_GT(aiming.Count(BadgeX0, BadgeY0, BadgeX1, BadgeY1, BadgeInk), 500) << "the aim covers the badge";
        game.MouseUp();
        testsupport::Sleep(0.8);
        Shot shot = game.Capture("ball_count_shot.png");
        EXPECT_LT(shot.Count(BadgeX0, BadgeY0, BadgeX1, BadgeY1, BadgeInk), 50) << "the badge stayed after the shot";
        game.Stop();
    }
    fs::remove_all(save);
}
