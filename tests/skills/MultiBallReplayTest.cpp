// A multi-ball shot in a headless game from the real scene, on a fixture level: two rows of
// targets across the table, too close for a ball to pass, so the straight shot's ball and the
// fan's clones each meet targets whatever the spread. Replayed with the same seed it ends in the
// same state; another seed spreads the fan differently.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ball/ClonePlayer.h"
#include "ball/ControlPlayer.h"
#include "foundation/config/ConfigManger.h"
#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "game/ShotDriver.h"
#include "level/LevelManager.h"
#include "objects/LevelTarget.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "skills/SkillManager.h"

namespace {

// Remembers whether the player's ball and whether a clone touched its target.
class HitBy : public engine::Behaviour {
public:
    bool ball = false, clone = false;
    void OnCollisionEnter(const engine::Collision& c) override {
        if (!c.gameObject || !c.gameObject->CompareTag("Player")) return;
        ball = ball || c.gameObject->GetComponent<GameLogic::ControlPlayer>();
        clone = clone || c.gameObject->GetComponent<GameLogic::ClonePlayer>();
    }
};

struct Outcome {
    uint64_t hash = 0;
    int hitByBall = 0, hitByClone = 0, targetsHit = 0;
    size_t clones = 0;
};

Outcome PlayFan(uint32_t seed) {
    Outcome out;
    carom::GameSession session({GameLogic::LevelID{0, 1}, seed});
    EXPECT_TRUE(session.Start());
    auto* lm = session.Levels();
    if (!lm) return out;
    session.RunUntil([&] { return session.Driver().BallReady(); }, 120);
    std::vector<HitBy*> observers;
    for (auto& t : lm->LevelTargets) observers.push_back(t->GetGameObject()->AddComponent<HitBy>());

    auto* skills = GameLogic::SkillManager::Instance();
    EXPECT_TRUE(skills->IsEnergyFull()) << "the first launch gives a full bar";
    skills->ActiveSkill();
    EXPECT_TRUE(skills->DoSkillThisTime());
    session.Driver().SetShots({carom::ShotDriver::PlanShot(session.Scene(), {0, 0, 1}, 3.5f)}, 5);
    // Until the clones have left and everything has had time to roll out.
    session.RunUntil([&] { return session.Driver().Done(); }, 200);
    for (int i = 0; i < 150; ++i) session.Frame();
    out.clones = skills->SkillObjs().size();
    for (auto* o : observers) {
        out.hitByBall += o->ball;
        out.hitByClone += o->clone;
    }
    out.targetsHit = lm->HitTargetCount();
    out.hash = session.StateHash();
    return out;
}

}  // namespace

TEST(MultiBallReplay, ClonesAndTheBallKnockTargetsAndReplayIdentically) {
    engine::Resources::SetRoots({CAROM_TEST_FIXTURES_DIR "/skills", CAROM_SOURCE_DATA_DIR});
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;

    Outcome first = PlayFan(11);
    EXPECT_EQ(first.clones, static_cast<size_t>(ConfigManger::Instance().GameParam()->SkillSpawnBallCount - 1));
    EXPECT_GE(first.hitByClone, 1) << "no clone knocked a target";
    EXPECT_GE(first.hitByBall, 1) << "the player's ball knocked no target";
    EXPECT_GE(first.targetsHit, std::max(first.hitByBall, first.hitByClone));
    Outcome second = PlayFan(11);
    EXPECT_EQ(first.hash, second.hash) << "the same fan ended differently";
    EXPECT_EQ(first.targetsHit, second.targetsHit);
    // The spread comes from the seeded generator: another seed, another fan.
    EXPECT_NE(PlayFan(12).hash, first.hash);
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
}

// The ball wears its skill tail from the arming until the armed shot's next ball, also across a
// skip (readying a ball puts the normal tail back, but the skill is still armed).
TEST(MultiBallReplay, TheSkillTailShowsWhileArmed) {
    engine::Resources::SetRoots({CAROM_TEST_FIXTURES_DIR "/skills", CAROM_SOURCE_DATA_DIR});
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    carom::GameSession session({GameLogic::LevelID{0, 1}, 1});
    ASSERT_TRUE(session.Start());
    session.RunUntil([&] { return session.Driver().BallReady(); }, 120);
    auto* ball = GameLogic::ControlPlayer::Instance();
    auto skillTail = [&] { return ball->Gobj_SkillTailParent->ActiveSelf() && !ball->Gobj_NormalTailParent->ActiveSelf(); };
    ASSERT_FALSE(skillTail());

    GameLogic::SkillManager::Instance()->ActiveSkill();
    EXPECT_TRUE(skillTail());
    session.Levels()->SkipLevel();
    session.RunUntil([&] { return session.Driver().BallReady(); }, 120);
    EXPECT_TRUE(skillTail()) << "still armed on the next level";

    session.Driver().SetShots({carom::ShotDriver::PlanShot(session.Scene(), {0, 0, 1}, 2.0f)}, 5);
    session.RunUntil([&] { return session.Driver().Done(); }, 200);
    session.Levels()->ResetToNextBall();
    EXPECT_FALSE(skillTail()) << "the armed shot is spent";
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
}
