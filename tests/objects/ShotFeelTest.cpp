// How a shot feels, in a headless game from the real scene and the shipped prop prefabs, on
// fixture levels (tests/fixtures/feel): a ball driven straight into a pin through the real touch
// path knocks it over and carries on with a good share of its speed, as a bowling ball would; a
// row of pins in line falls to one shot. The hit cue (the pin's flash and the burst at the contact
// point) shows on a real touch only, never for a ball that passes close by.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ball/ControlPlayer.h"
#include "foundation/pool/EffectPoolManager.h"
#include "foundation/pool/GameObjPool.h"
#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "game/ShotDriver.h"
#include "level/LevelManager.h"
#include "objects/LevelTarget.h"
#include "platform/physics/RigidBody.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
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

int BurstsShowing() { return GameLogic::EffectPoolManager::Instance()->TargetHitEffectPool()->SpawnedCount(); }

// The world positions of the target-hit bursts showing now.
std::vector<engine::Vector3> Bursts(engine::Scene& scene) {
    std::vector<engine::Vector3> out;
    for (auto& root : scene.Roots())
        if (root->ActiveSelf() && root->Name().starts_with("TargetHitEffect"))
            out.push_back(root->GetTransform()->Position());
    return out;
}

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

// A straight shot past a pin that it misses by 0.25 units: the pin stands, no flash, no burst.
// The same shot into a pin: the flash shows at the touch and goes after its time, and one burst
// shows between the ball and the pin.
TEST(ShotFeel, TheHitCueShowsOnARealTouchOnly) {
    {
        FeelLevel level(3);
        auto* pin = level.Target("Pin");
        ASSERT_TRUE(pin);
        level.Shoot(3.0f);
        bool flashed = false, passed = false;
        int bursts = 0;
        float closest = 100;
        for (int f = 0; f < 240; ++f) {
            level.session.Frame();
            flashed = flashed || pin->HitFlashShowing();
            bursts = std::max(bursts, BurstsShowing());
            engine::Vector3 ball = level.Ball()->Position(), p = pin->GetTransform()->Position();
            closest = std::min(closest, std::hypot(ball.x - p.x, ball.z - p.z));
            passed = passed || ball.z > p.z + 1.0f;
        }
        ASSERT_TRUE(passed) << "the ball did not get past the pin";
        // Centres closer than the ball's and the pin's radii (0.5 + 0.35) plus 0.3.
        EXPECT_LT(closest, 1.15f) << "the ball did not pass close by";
        EXPECT_FALSE(pin->HitReasonIsPlayer) << "a pass was taken for a hit";
        EXPECT_FALSE(flashed);
        EXPECT_EQ(bursts, 0);
    }
    {
        FeelLevel level(1);
        auto* pin = level.Target("Pin");
        ASSERT_TRUE(pin);
        EXPECT_FALSE(pin->HitFlashShowing());
        level.Shoot(3.0f);
        ASSERT_TRUE(level.session.RunUntil([&] { return pin->HitReasonIsPlayer; }, 200));
        EXPECT_TRUE(pin->HitFlashShowing());
        auto bursts = Bursts(level.session.Scene());
        ASSERT_EQ(bursts.size(), 1u);
        engine::Vector3 ball = level.Ball()->Position(), p = pin->GetTransform()->Position();
        EXPECT_LT(bursts[0].z, p.z + 0.2f);
        EXPECT_GT(bursts[0].z, ball.z - 1.0f) << "the burst is not at the touch";
        EXPECT_LT(std::fabs(bursts[0].x), 0.5f);
        for (int f = 0; f < 20; ++f) level.session.Frame();  // a third of a second
        EXPECT_FALSE(pin->HitFlashShowing()) << "the flash stayed on";
    }
}

// A bomb set off by the ball pushes a pin inside its blast as hard as before pins were made light
// (its push is a force, so it scales with the pin's mass): the pin is hit and knocked along the
// table, not thrown high over the walls.
TEST(ShotFeel, ABombPushesALightPinAlongTheTable) {
    FeelLevel level(4);
    auto* pin = level.Target("Pin");
    ASSERT_TRUE(pin);
    const float restY = pin->Rigidbody->Position().y;
    level.Shoot(3.0f);
    float maxRise = 0, maxSpeed = 0;
    for (int f = 0; f < 240 && pin->GetGameObject()->ActiveInHierarchy(); ++f) {
        level.session.Frame();
        maxRise = std::max(maxRise, pin->Rigidbody->Position().y - restY);
        maxSpeed = std::max(maxSpeed, pin->Rigidbody->Velocity().Magnitude());
    }
    EXPECT_TRUE(pin->HitReasonIsPlayer) << "the blast did not hit the pin";
    EXPECT_GT(maxSpeed, 1.0f) << "the blast did not push the pin";
    EXPECT_LT(maxRise, 1.0f) << "the blast threw the pin into the air";
}
