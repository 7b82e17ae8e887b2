// GUI test: in the windowed game under Xvfb, on the shot-feel fixture levels (tests/fixtures/feel
// laid over a copy of the shipped data), a straight shot made with real pointer events (xdotool):
// past a pin it misses by a quarter unit, the pin stays up and no hit cue shows; into a pin, the
// pin flashes with a burst at the touch, falls, and the ball rolls on up the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

#include "support/GameWindow.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;
using testsupport::Shot;

namespace {
constexpr int W = 540, H = 960;
// Where the ball waits (the start marker seen by the playing camera) and the screen box around
// the pin on the centre line 9 units ahead of it (its neighbour 1.1 units aside is inside too).
constexpr int BallX = 270;
constexpr int PinX0 = 215, PinY0 = 360, PinX1 = 345, PinY1 = 470;

bool PinOrange(int r, int g, int b) { return r > 190 && g > 80 && g < 170 && b < 100; }
// The flash and the burst: light yellow, unlike the white ball, the orange pin and the floor.
bool Cue(int r, int g, int b) { return r > 225 && g > 205 && b > 60 && b < 215 && r - b > 35; }
bool White(int r, int g, int b) { return r > 230 && g > 230 && b > 230; }

struct Seen {
    int pinBefore = 0, pinAfter = 0;
    int cuePixels = 0;       // most cue pixels near the pin in one frame
    bool ballBeyond = false;  // the ball showed up the table beyond the pin
};

Seen PlayStraightShot(const fs::path& data, const std::string& level, const std::string& artifact) {
    Seen seen;
    fs::path save = fs::temp_directory_path() / ("carom-hitcue-gui-" + std::to_string(getpid()) + "-" + level);
    fs::remove_all(save);
    fs::create_directories(save);
    {
        testsupport::GameWindow game(save, W, H);
        EXPECT_TRUE(game.Start({"--data", data.string(), "--level", level})) << "the game window did not appear";
        game.Tap(W / 2, H / 2);  // the menu's tap to play
        testsupport::Sleep(0.8);
        Shot before = game.Capture(artifact + "_before.png");
        seen.pinBefore = before.Count(PinX0, PinY0, PinX1, PinY1, PinOrange);
        EXPECT_EQ(before.Count(PinX0 - 30, PinY0 - 30, PinX1 + 30, PinY1 + 30, Cue), 0) << "a cue before the shot";

        // Pull straight towards the player: the shot goes straight up the table.
        game.MouseDown(BallX, 700);
        for (int i = 1; i <= 8; ++i) {
            game.MouseMove(BallX, 700 + i * 12);
            testsupport::Sleep(0.05);
        }
        testsupport::Sleep(0.2);
        game.MouseUp();
        // Watch as often as a capture allows for two seconds; keep the frame with the most cue.
        int best = -1;
        for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(2); std::chrono::steady_clock::now() < end;) {
            Shot s = game.Capture("hitcue_latest.png");
            int cue = s.Count(PinX0 - 30, PinY0 - 30, PinX1 + 30, PinY1 + 30, Cue);
            if (cue > best) {
                best = cue;
                fs::path dir = fs::path(CAROM_BUILD_DIR) / "artifacts";
                fs::copy_file(dir / "hitcue_latest.png", dir / (artifact + "_cue.png"), fs::copy_options::overwrite_existing);
            }
            seen.ballBeyond = seen.ballBeyond || s.Count(BallX - 70, 110, BallX + 70, PinY0 - 20, White) > 100;
        }
        seen.cuePixels = best;
        testsupport::Sleep(1.5);
        Shot after = game.Capture(artifact + "_after.png");
        seen.pinAfter = after.Count(PinX0, PinY0, PinX1, PinY1, PinOrange);
        game.Stop();
    }
    fs::remove_all(save);
    return seen;
}
}  // namespace

TEST(HitCueGui, APassByShowsNoCueAndAHitKnocksThePinOver) {
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    // The shipped data with the fixture levels in place of the first group's.
    fs::path data = fs::temp_directory_path() / ("carom-hitcue-data-" + std::to_string(getpid()));
    fs::remove_all(data);
    fs::copy(CAROM_SOURCE_DATA_DIR, data, fs::copy_options::recursive);
    fs::copy(CAROM_TEST_FIXTURES_DIR "/feel/Prefabs/Level", data / "Prefabs" / "Level",
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);

    Seen pass = PlayStraightShot(data, "0-3", "hitcue_pass");
    EXPECT_GT(pass.pinBefore, 150) << "no pin beside the line";
    EXPECT_TRUE(pass.ballBeyond) << "the ball did not go past the pin";
    EXPECT_LT(pass.cuePixels, 10) << "a pass-by showed a hit cue";
    EXPECT_GT(pass.pinAfter, pass.pinBefore * 3 / 4) << "the pin did not stay up";

    Seen hit = PlayStraightShot(data, "0-1", "hitcue_hit");
    EXPECT_GT(hit.pinBefore, 150) << "no pin on the line";
    EXPECT_GT(hit.cuePixels, 80) << "no flash or burst at the hit";
    EXPECT_TRUE(hit.ballBeyond) << "the ball stopped at the pin";
    EXPECT_LT(hit.pinAfter, hit.pinBefore / 4) << "the pin still stands";
    fs::remove_all(data);
}
