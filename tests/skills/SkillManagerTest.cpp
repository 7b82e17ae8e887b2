// The multi-ball skill on the game fixture: energy, arming, the clone fan of a real shot, taking
// the clones back.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <vector>

#include "economy/SkinManager.h"
#include "skills/SkillFixture.h"
#include "support/LogCapture.h"

using engine::Vector3;
using GameLogic::SkillManager;

namespace {
constexpr float Frame = 1.0f / 60.0f;
}

// The fan's timing for one ball (no clones) and for three: when each clone leaves, when the
// player's ball is pushed, and that the ball is kinematic on "InSkill" exactly while clones leave.
TEST(SkillShot, FanTiming) {
    struct Case {
        int spawnCount;
        std::vector<float> cloneDelays;  // after the release, seconds
        float ballDelay;
    };
    for (Case c : {Case{1, {}, 0.0f}, Case{3, {0.0f, 0.1f}, 0.2f}}) {
        SCOPED_TRACE(testing::Message() << "SkillSpawnBallCount " << c.spawnCount);
        SkillFixture f(c.spawnCount);
        f.Play();
        ASSERT_TRUE(f.skills->IsEnergyFull());
        f.skills->ActiveSkill();
        ASSERT_TRUE(f.skills->DoSkillThisTime());

        float releaseTime = -1, ballTime = -1;
        bool pushedInsideTheRelease = false;
        f.game.controlPlayer->OnAddForceEvnt += [&] {
            ballTime = f.game.scene.Clock().Time();
            pushedInsideTheRelease = !f.skills->IsDoingSkill && !f.BallInSkill();
        };
        std::vector<float> cloneTimes;
        bool kinematicWhileSpawning = true, kinematicAfter = false;
        f.Shoot();
        for (int i = 0; i < 40; ++i) {
            f.game.Frame();
            const float now = f.game.scene.Clock().Time();
            if (releaseTime < 0 && f.game.ball->isControl) releaseTime = now;
            while (cloneTimes.size() < f.skills->SkillObjs().size()) cloneTimes.push_back(now);
            if (f.skills->IsDoingSkill) kinematicWhileSpawning = kinematicWhileSpawning && f.BallInSkill();
            else kinematicAfter = kinematicAfter || f.BallInSkill();
        }
        ASSERT_GE(releaseTime, 0) << "the drag never released";
        ASSERT_EQ(cloneTimes.size(), c.cloneDelays.size());
        for (size_t k = 0; k < cloneTimes.size(); ++k)
            EXPECT_NEAR(cloneTimes[k] - releaseTime, c.cloneDelays[k], Frame + 1e-4f) << "clone " << k + 1;
        ASSERT_GE(ballTime, 0) << "the player's ball was never pushed";
        EXPECT_NEAR(ballTime - releaseTime, c.ballDelay, Frame + 1e-4f);
        EXPECT_TRUE(pushedInsideTheRelease);
        EXPECT_TRUE(kinematicWhileSpawning);
        EXPECT_FALSE(kinematicAfter) << "the ball stayed kinematic or on InSkill over a frame";
        EXPECT_GT(f.game.body->Velocity().z, 1.0f);
        EXPECT_FALSE(f.skills->DoSkillThisTime()) << "one arming, one fan";
    }
}

// Clones leave from the ball with the shot's force spread by up to 10 along x and z, wear the
// current ball skin, and all of them go back into the pool at the next ball, once each.
TEST(SkillShot, ClonesFanOutAndReturnOncePerNewBall) {
    SkillFixture f(4);
    f.Play();
    auto* pool = f.skills->ObjPool();
    ASSERT_TRUE(pool);
    const size_t pooled = pool->PooledCount();
    ASSERT_EQ(pooled, 4u);
    const Vector3 start = f.game.player->GetTransform()->Position();
    f.skills->ActiveSkill();
    f.Shoot(2.0f);
    // Each clone's velocity in the frame it left (mass 1: its impulse, plus one step of gravity).
    std::vector<Vector3> leaving;
    for (int i = 0; i < 30; ++i) {
        f.game.Frame();
        const auto& objs = f.skills->SkillObjs();
        while (leaving.size() < objs.size())
            leaving.push_back(objs[leaving.size()]->GetComponent<engine::RigidBody>()->Velocity());
    }
    const Vector3 shot = f.game.body->Velocity();  // the player's ball: the shot's own impulse
    std::vector<engine::Ref<engine::SceneObject>> clones = f.skills->SkillObjs();
    ASSERT_EQ(clones.size(), 3u);
    for (size_t k = 0; k < clones.size(); ++k) {
        engine::SceneObject* clone = clones[k].Get();
        ASSERT_TRUE(clone);
        EXPECT_TRUE(clone->ActiveInHierarchy());
        EXPECT_EQ(clone->GetTransform()->Parent(), nullptr);
        EXPECT_TRUE(clone->CompareTag("Player"));
        const Vector3 v = leaving[k];
        EXPECT_LE(std::abs(v.x - shot.x), SkillManager::ForceSpread + 0.3f);
        EXPECT_LE(std::abs(v.z - shot.z), SkillManager::ForceSpread + 0.3f);
        EXPECT_NEAR(v.y, shot.y, 0.3f);
        // Left from the ball's start (moved on since).
        EXPECT_GT(clone->GetTransform()->Position().z, start.z);
        auto* cp = clone->GetComponent<GameLogic::ClonePlayer>();
        ASSERT_TRUE(cp && cp->SkinRoot);
        ASSERT_EQ(cp->SkinRoot->GetTransform()->ChildCount(), 1u);
        EXPECT_EQ(cp->SkinRoot->GetTransform()->GetChild(0)->GetGameObject()->Name(), SkinManager::Instance().CurBallName());
    }

    // Still rolling when the next ball is readied: all of them vanish into the pool.
    f.game.BallStops();
    f.game.Frame();
    EXPECT_TRUE(f.skills->SkillObjs().empty());
    for (auto& ref : clones) {
        ASSERT_TRUE(ref);
        EXPECT_FALSE(ref->ActiveInHierarchy());
    }
    EXPECT_EQ(pool->PooledCount(), pooled);
    f.game.BallStops();
    f.game.Frame();
    EXPECT_EQ(pool->PooledCount(), pooled) << "a clone went back to the pool twice";

    // The next fan reuses the same clones.
    f.skills->GiveFullEnergy();
    f.skills->ActiveSkill();
    f.Shoot(2.0f);
    f.game.Seconds(0.5f);
    ASSERT_EQ(f.skills->SkillObjs().size(), 3u);
    EXPECT_EQ(pool->PooledCount(), pooled - 3);
}

TEST(SkillShot, KillingAnObjectThatIsNoCloneLogsAndDestroysIt) {
    SkillFixture f;
    LogCapture log;
    engine::Ref<engine::SceneObject> stray = f.game.scene.CreateObject("Stray");
    f.skills->KillSkillObj(stray.Get());
    EXPECT_TRUE(log.Contains("Killing obj not from skill!"));
    EXPECT_FALSE(stray);
}

// The first launch gives a full bar without an event; the second starts empty.
TEST(SkillEnergy, FullOnTheFirstLaunchOnlyAndSilently) {
    const auto path = std::filesystem::temp_directory_path() / ("carom-skill-" + std::to_string(::getpid()) + ".db");
    std::filesystem::remove(path);
    int events = 0;
    {
        SkillFixture f(3, engine::KeyValueStore::Open(path));
        EXPECT_EQ(f.skills->MaxEnergy, ConfigManger::Instance().GameParam()->FullEnergyCount);
        EXPECT_EQ(f.skills->CurEnergy(), f.skills->MaxEnergy);
        EXPECT_TRUE(f.skills->IsEnergyFull());
        EXPECT_EQ(f.game.Store().GetInt(SkillManager::key_FirstSetupGiveSkill), 1);
    }
    {
        SkillFixture f(3, engine::KeyValueStore::Open(path));
        f.skills->OnEnergyChange += [&] { ++events; };
        EXPECT_EQ(f.skills->CurEnergy(), 0);
        EXPECT_FALSE(f.skills->IsEnergyFull());
        f.skills->GiveFullEnergy();
        EXPECT_TRUE(f.skills->IsEnergyFull());
        EXPECT_EQ(events, 1);
    }
    std::filesystem::remove(path);
}

// Arming needs a playing level, a ball not yet shot and a full bar; it empties the bar.
TEST(SkillEnergy, ArmingRules) {
    SkillFixture f;
    int armed = 0, energyEvents = 0;
    f.skills->OnActiveSkill += [&] { ++armed; };
    f.skills->OnEnergyChange += [&] { ++energyEvents; };

    f.skills->ActiveSkill();  // level loaded, not playing
    EXPECT_EQ(armed, 0);

    f.Play();
    f.Shoot();
    f.game.Frames(8);
    ASSERT_TRUE(f.skills->BallIsOut());
    f.skills->ActiveSkill();  // the ball is rolling
    EXPECT_EQ(armed, 0);
    EXPECT_TRUE(f.skills->IsEnergyFull()) << "a refused arming keeps the bar";

    f.game.BallStops();
    f.game.Frame();
    EXPECT_FALSE(f.skills->BallIsOut());
    f.skills->ActiveSkill();
    EXPECT_EQ(armed, 1);
    EXPECT_EQ(f.skills->CurEnergy(), 0);
    EXPECT_EQ(energyEvents, 1);
    f.skills->GiveFullEnergy();
    f.skills->ActiveSkill();  // already armed
    EXPECT_EQ(armed, 1);
    EXPECT_TRUE(f.skills->IsEnergyFull()) << "a bar refilled while armed stays full for the next shot";
}

// Armed, then the level is skipped: the next level's first shot fans out.
TEST(SkillEnergy, ArmedSurvivesASkip) {
    SkillFixture f(3);
    f.Play();
    f.skills->ActiveSkill();
    ASSERT_TRUE(f.skills->IsActiveSkill());
    const auto before = f.game.levelManager->CurLevel();
    f.game.levelManager->SkipLevel();
    f.game.Frames(3);
    ASSERT_NE(f.game.levelManager->CurLevel(), before);
    ASSERT_EQ(f.game.levelManager->LevelState(), GameLogic::ELevelState::Playing);
    EXPECT_TRUE(f.skills->DoSkillThisTime());
    f.Shoot();
    f.game.Seconds(0.5f);
    EXPECT_EQ(f.skills->SkillObjs().size(), 2u);
}

// The level restarted while the fan is still leaving: the rest of the fan and the old shot's push
// are dropped, and the new ball is aimable, dynamic and on "Player".
TEST(SkillShot, ANewBallDuringTheFanDropsTheRestOfIt) {
    SkillFixture f(5);
    f.Play();
    f.skills->ActiveSkill();
    int pushes = 0;
    f.game.controlPlayer->OnAddForceEvnt += [&] { ++pushes; };
    f.RunToFrame(f.Shoot() + 1);
    ASSERT_TRUE(f.skills->IsDoingSkill);
    ASSERT_FALSE(f.skills->SkillObjs().empty());
    f.game.levelManager->RestartLevel();
    f.game.Seconds(1.0f);
    EXPECT_EQ(pushes, 0);
    EXPECT_FALSE(f.skills->IsDoingSkill);
    EXPECT_FALSE(f.BallInSkill());
    EXPECT_TRUE(f.skills->SkillObjs().empty());
    EXPECT_EQ(f.game.body->Velocity(), Vector3::Zero());
    EXPECT_FALSE(f.skills->DoSkillThisTime()) << "the arming was spent on the old shot";
}
