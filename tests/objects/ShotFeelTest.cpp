// How a shot feels, in a headless game from the real scene and the shipped prop prefabs, on
// fixture levels (tests/fixtures/feel): a ball driven straight into a pin through the real touch
// path knocks it over and carries on with a good share of its speed, as a bowling ball would; a
// row of pins in line falls to one shot.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ball/ControlPlayer.h"
#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "game/ShotDriver.h"
#include "level/LevelManager.h"
#include "objects/LevelTarget.h"
#include "platform/physics/RigidBody.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

namespace {

struct FeelLevel {
    explicit FeelLevel(int sub) : session({GameLogic::LevelID{0, sub}, 1}) {
        engine::Resources::SetRoots({CAROM_TEST_FIXTURES_DIR "/feel", CAROM_SOURCE_DATA_DIR});
        std::string error;
        EXPECT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
        EXPECT_TRUE(session.Start());
        session.RunUntil([&] { return session.Driver().BallReady(); }, 120);
    }
    ~FeelLevel() { engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR); }

    GameLogic::LevelTarget* Target(const char* name) {
        for (auto& t : session.Levels()->LevelTargets)
            if (t && t->GetGameObject()->Name() == name) return t.Get();
        return nullptr;
    }
    engine::RigidBody* Ball() { return GameLogic::ControlPlayer::Instance()->Rigidbody(); }
    void Shoot(float pull) {
        session.Driver().SetShots({carom::ShotDriver::PlanShot(session.Scene(), {0, 0, 1}, pull)}, 5);
    }

    carom::GameSession session;
};

// Tilt of a pin from upright, degrees.
float Tilt(GameLogic::LevelTarget* pin) {
    float up = pin->GetGameObject()->GetTransform()->Up().y;
    return std::acos(std::clamp(up, -1.0f, 1.0f)) * 57.29578f;
}

}  // namespace

// Straight into a pin at a soft, a middle and a full pull: the pin is hit and falls (tips past 60
// degrees), the ball keeps at least half its speed through the hit and rolls on well past the
// pin's place. With a ball as heavy as a pin it kept a fifth and stopped on the spot.
TEST(ShotFeel, ABallKnocksAPinOverAndCarriesOn) {
    for (float pull : {1.5f, 2.5f, 4.0f}) {
        SCOPED_TRACE(testing::Message() << "pull " << pull);
        FeelLevel level(1);
        auto* pin = level.Target("Pin");
        ASSERT_TRUE(pin);
        const float pinZ = pin->GetGameObject()->GetTransform()->Position().z;
        level.Shoot(pull);
        float before = 0, after = 0, maxTilt = 0, ballMaxZ = -100;
        int hitFrame = -1;
        for (int f = 0; f < 300; ++f) {
            const float speed = level.Ball()->Velocity().Magnitude();
            level.session.Frame();
            if (hitFrame < 0 && pin->HitReasonIsPlayer) {
                hitFrame = f;
                before = speed;
            }
            // A tenth of a second after the hit, when the contact is over.
            if (hitFrame >= 0 && f == hitFrame + 6) after = level.Ball()->Velocity().Magnitude();
            if (pin->GetGameObject()->ActiveInHierarchy()) maxTilt = std::max(maxTilt, Tilt(pin));
            ballMaxZ = std::max(ballMaxZ, level.Ball()->Position().z);
        }
        EXPECT_EQ(level.session.Driver().ShotsFired(), 1u);
        ASSERT_GE(hitFrame, 0) << "the ball never touched the pin";
        EXPECT_GT(before, 5.0f);
        EXPECT_GE(after, 0.5f * before) << "the ball lost too much of its speed to the pin";
        EXPECT_GT(ballMaxZ, pinZ + 2.5f) << "the ball stopped at the pin";
        EXPECT_GT(maxTilt, 60.0f) << "the pin was pushed, not knocked over";
    }
}

// Four pins in line along the shot: one straight shot knocks all of them down and wins the level.
TEST(ShotFeel, ARowOfPinsFallsToOneShot) {
    FeelLevel level(2);
    auto* levels = level.session.Levels();
    ASSERT_EQ(levels->CurTargetCount(), 4);
    level.Shoot(3.0f);
    EXPECT_TRUE(level.session.RunUntil([&] { return level.session.Won(); }, 400));
    EXPECT_EQ(levels->HitTargetCount(), 4);
    EXPECT_EQ(level.session.Driver().ShotsFired(), 1u);
}
