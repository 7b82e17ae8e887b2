// GUI test: in the windowed game under Xvfb, a real-pointer shot that passes a pin of level 0-1
// closely leaves its path on the table and a "so close" mark; the stored solution after it wins
// one shot over par and shows two stars on the level-complete flourish, and alone, next time,
// three and "NEW BEST!". A diamond level's win card shows its stars too.
#include <gtest/gtest.h>

#include <cmath>

#include "ball/NearMissWatcher.h"
#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "level/Solution.h"
#include "level/LevelManager.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "support/GameWindowTest.h"

using testsupport::Shot;

namespace {
constexpr int W = 540, H = 960;

// The "so close" gold and the stars' gold (#FFC42E); the lit top of a pin is redder (g about 171).
bool Gold(int r, int g, int b) { return r > 235 && g > 184 && g < 210 && b < 90; }

// Plays a touch script made for a 540 x 960 screen with the real pointer (y flipped to the
// window's top-left origin), one event per frame of 1/60 s.
void Drag(testsupport::GameWindow& game, const engine::ScriptedInput& shot) {
    for (const auto& e : shot.Events()) {
        int x = static_cast<int>(std::lround(e.x)), y = H - static_cast<int>(std::lround(e.y));
        if (e.phase == engine::ETouchPhase::Began)
            game.MouseDown(x, y);
        else if (e.phase == engine::ETouchPhase::Moved)
            game.MouseMove(x, y);
        else
            game.MouseUp();
        testsupport::Sleep(0.04);
    }
}

// The ball waits on its start (as the playing camera sees it) in white.
constexpr int BallX = 270, BallY = 652;
bool White(int r, int g, int b) { return r > 235 && g > 235 && b > 235; }
bool BallAtStart(const Shot& s) { return s.Count(BallX - 12, BallY - 12, BallX + 12, BallY + 12, White) > 200; }
// The skin offer's violet "GET IT FREE" button, where the ball waits otherwise.
bool OfferUp(const Shot& s) {
    return s.Count(110, 610, 430, 695, [](int r, int g, int b) { return r > 115 && r < 150 && g > 85 && g < 120 && b > 220; }) > 5000;
}

// Shoots `shot` once the ball waits on its start; a drag made before the level plays (the game
// may run slowly on a loaded machine) is made again until the ball leaves.
void Shoot(testsupport::GameWindow& game, const engine::ScriptedInput& shot) {
    ASSERT_TRUE(testsupport::WaitFor([&] { return BallAtStart(game.Capture()); }, 40.0)) << "the ball is not ready";
    for (int attempt = 0; attempt < 5; ++attempt) {
        Drag(game, shot);
        if (testsupport::WaitFor([&] { return !BallAtStart(game.Capture()); }, 3.0)) return;
    }
    FAIL() << "the ball never left its start";
}

// Captures until `seen` holds (or `seconds` pass); the last capture is kept as `artifact`.
Shot CaptureWhen(testsupport::GameWindow& game, const std::string& artifact, const std::function<bool(const Shot&)>& seen,
                 double seconds) {
    Shot s;
    testsupport::WaitFor([&] { return seen(s = game.Capture()); }, seconds);
    return game.Capture(artifact), s;
}

class StarsGui : public testsupport::GameWindowTest {
protected:
    StarsGui() : GameWindowTest("stars-gui", W, H, 0.5f) {}
};
}  // namespace

TEST_F(StarsGui, TracePastAPinSoCloseMarkAndStarsOnTheFlourish) {
    // The near-miss shot, planned with the game's own camera in headless sessions: an aim of a
    // sweep that passes a pin by less than the ball's radius and knocks nothing over.
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    // The window's frames differ from a session's, so the aim taken is the one whose gap is
    // nearest half the ball's radius: it misses by a margin either way.
    engine::ScriptedInput closeShot;
    bool found = false;
    float bestGap = 1.0f;
    for (int k = 1; k <= 20; ++k)
        for (float side : {1.0f, -1.0f}) {
            carom::GameSession s({GameLogic::LevelID{0, 1}, 1});
            ASSERT_TRUE(s.Start());
            ASSERT_TRUE(s.RunUntil([&] { return s.Driver().BallReady(); }, 600));
            engine::ScriptedInput shot = carom::ShotDriver::PlanShot(s.Scene(), {side * 0.02f * static_cast<float>(k), 0.0f, 1.0f}, 3.0f);
            s.Driver().SetShots({shot}, 5);
            ASSERT_TRUE(s.RunUntil([&] { return s.Driver().Done() && s.Driver().BallReady(); }, 2000));
            auto watchers = s.Scene().FindObjectsOfType<GameLogic::NearMissWatcher>();
            ASSERT_EQ(watchers.size(), 1u);
            if (watchers[0]->LastMisses().size() != 1 || s.Levels()->HitTargetCount() != 0) continue;
            float gap = watchers[0]->LastMisses()[0].gap;
            if (std::fabs(gap - 0.25f) < std::fabs(bestGap - 0.25f)) {
                bestGap = gap;
                closeShot = shot;
                found = true;
            }
        }
    ASSERT_TRUE(found) << "no aim up the table passes a pin of level 0-1 closely";
    auto solution = carom::Solution::Load(carom::Solution::PathFor(CAROM_SOURCE_DATA_DIR, {0, 1}), &error);
    ASSERT_TRUE(solution) << error;
    auto playSolution = [&] {
        for (const auto& shot : solution->shots) Shoot(*window, shot);
    };

    ASSERT_TRUE(window->Start({"--level", "0-1"})) << "the game window did not appear";
    window->Tap(W / 2, H / 2);  // the menu's tap to play
    ASSERT_TRUE(testsupport::WaitFor([&] { return BallAtStart(window->Capture()); }, 40.0));
    Shot before = window->Capture("stars_before.png");
    ASSERT_EQ(before.width, W);

    Shoot(*window, closeShot);
    // The mark shows when the shot ends (the ball at rest): gold on the table.
    Shot close = CaptureWhen(*window, "so_close_and_trace.png",
                             [](const Shot& s) { return s.Count(60, 200, 480, 720, [](int r, int g, int b) { return Gold(r, g, b); }) > 150; },
                             40.0);
    EXPECT_GT(close.Count(60, 200, 480, 720, [](int r, int g, int b) { return Gold(r, g, b); }), 150) << "no \"so close\" mark";
    // The trace: faint light pixels along the shot's way up the table, where the table was dark.
    int traced = 0;
    for (int y = 250; y < 620; ++y)
        for (int x = 150; x < 390; ++x) {
            size_t i = (static_cast<size_t>(y) * W + static_cast<size_t>(x)) * 4;
            int lighter = (close.px[i] + close.px[i + 1] + close.px[i + 2]) - (before.px[i] + before.px[i + 1] + before.px[i + 2]);
            traced += lighter > 45;
        }
    EXPECT_GT(traced, 250) << "no path trace on the table";

    // The stored solution wins: one shot over par, two stars on the flourish.
    playSolution();
    Shot stars = CaptureWhen(*window, "stars_flourish.png",
                             [](const Shot& s) { return s.Count(100, 350, 440, 500, [](int r, int g, int b) { return Gold(r, g, b); }) > 800; },
                             40.0);
    EXPECT_GT(stars.Count(100, 350, 440, 500, [](int r, int g, int b) { return Gold(r, g, b); }), 800) << "no stars on the flourish";
    EXPECT_EQ(window->Pref("key_LevelStars_0_1"), "2");

    // The level comes again (test mode) with the skin offer of a first sub-level, which the back
    // key closes; the solution alone now beats the stored two: three stars and "NEW BEST!".
    ASSERT_TRUE(testsupport::WaitFor([&] { return OfferUp(window->Capture()); }, 40.0)) << "no skin offer";
    // The offer takes the key from its opening on, but closes only once its close button shows.
    for (int i = 0; i < 15 && OfferUp(window->Capture()); ++i) {
        window->Key("Escape");
        testsupport::WaitFor([&] { return !OfferUp(window->Capture()); }, 1.0);
    }
    playSolution();
    Shot best = CaptureWhen(*window, "stars_new_best.png",
                            [](const Shot& s) { return s.Count(60, 350, 480, 500, [](int r, int g, int b) { return Gold(r, g, b); }) > 2200; },
                            40.0);
    EXPECT_GT(best.Count(60, 350, 480, 500, [](int r, int g, int b) { return Gold(r, g, b); }), 2200) << "not three stars";
    EXPECT_EQ(window->Pref("key_LevelStars_0_1"), "3");
    window->Stop();
}

// A diamond level is rated by the diamonds its one ball collects: the stored solution collects
// them all, and the win card shows three stars over the count.
TEST_F(StarsGui, ADiamondLevelsWinCardShowsItsStars) {
    std::string error;
    auto solution = carom::Solution::Load(carom::Solution::PathFor(CAROM_SOURCE_DATA_DIR, {0, 5}), &error);
    ASSERT_TRUE(solution) << error;
    ASSERT_TRUE(window->Start({"--level", "0-5", "--seed", std::to_string(solution->seed)})) << "the game window did not appear";
    window->Tap(W / 2, H / 2);
    Shoot(*window, solution->shots[0]);
    // The win card's stars sit under its title.
    Shot card = CaptureWhen(*window, "stars_diamond_win.png",
                            [](const Shot& s) { return s.Count(120, 260, 420, 420, [](int r, int g, int b) { return Gold(r, g, b); }) > 1500; },
                            40.0);
    EXPECT_GT(card.Count(120, 260, 420, 420, [](int r, int g, int b) { return Gold(r, g, b); }), 1500) << "no stars on the win card";
    EXPECT_EQ(window->Pref("key_LevelStars_0_5"), "3");
    window->Stop();
}
