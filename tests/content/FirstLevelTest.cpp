#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "level/LevelManager.h"
#include "platform/resources/Resources.h"

// The game's first level is won at once by what a new player does first: one firm pull straight
// back, as the hint shows it, and a hand that is a few degrees off still wins. A re-laid 0-1 that
// needs an exact aim, or more than one ball, fails here.
TEST(FirstLevel, OneRoughlyStraightPullWinsItWithTheFirstBall) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    struct Case {
        float degrees, pull;
    } cases[] = {{0, 2.5f}, {0, 4}, {-4, 3}, {4, 3}};
    for (auto c : cases) {
        SCOPED_TRACE(std::to_string(c.degrees) + " degrees off straight, pull " + std::to_string(c.pull));
        carom::GameSession session({GameLogic::LevelID{0, 1}, 1});
        ASSERT_TRUE(session.Start());
        ASSERT_TRUE(session.RunUntil([&] { return session.Driver().BallReady(); }, 120));
        float rad = c.degrees * 3.14159265f / 180.0f;
        session.Driver().SetShots({carom::ShotDriver::PlanShot(session.Scene(), {std::sin(rad), 0, std::cos(rad)}, c.pull)}, 5);
        EXPECT_TRUE(session.RunUntil([&] { return session.Won(); }, 1200))
            << session.Levels()->HitTargetCount() << " pins down after the first ball";
    }
}
