#include <gtest/gtest.h>

#include <vector>

#include "objects/LevelTarget.h"
#include "support/GameFixture.h"

using GameLogic::ELevelState;
using GameLogic::LevelID;
using GameLogic::LevelTarget;

// Orders of events that once broke the level flow: a skip or restart while a won level waits for
// its move on, and a move on before the next level was parked.
namespace {

class LevelFlowOrder : public ::testing::Test {
protected:
    void SetUp() override {
        lm = game.levelManager;
        lm->OnLevelStateChange += [this](ELevelState s) {
            if (s == ELevelState::Playing) starts.push_back(lm->CurLevel());
        };
    }
    void PlayAt(int group, int sub) {
        game.Store().SetInt("Level_Mode3", group);
        game.StartUp();
        if (sub > 1) {
            lm->SetCurLevel({group, sub});
            game.scene.Destroy(lm->LevelRoot());
            lm->LoadLevel(true);
        }
        lm->StartLevel(-2.0f);
    }
    void HitAll() {
        std::vector<LevelTarget*> targets;
        for (auto& t : lm->LevelTargets)
            if (t) targets.push_back(t.Get());
        for (auto* t : targets) t->BeenHitByPlayer();
        game.Frames(2);
    }
    static bool Under(const engine::Transform* t, const engine::Transform* root) {
        for (; t; t = t->Parent())
            if (t == root) return true;
        return false;
    }
    int WokenTargetsOutsideTheRoot() {
        int n = 0;
        for (auto* t : game.scene.FindObjectsOfType<LevelTarget>())
            if (t->IsWakeUp() && !Under(t->GetTransform(), lm->LevelRoot()->GetTransform())) ++n;
        return n;
    }

    GameFixture game;
    GameLogic::LevelManager* lm = nullptr;
    std::vector<LevelID> starts;
};

}  // namespace

// A skip or a restart pressed while a won level waits for its move on leaves that level once:
// the pending move is cancelled, so the game does not advance a second time 3 s later.
class LeaveDuringPendingAdvance : public LevelFlowOrder,
                                  public ::testing::WithParamInterface<bool /*skip, else restart*/> {};

TEST_P(LeaveDuringPendingAdvance, CancelsIt) {
    PlayAt(1, 2);
    HitAll();
    ASSERT_EQ(lm->LevelState(), ELevelState::Succeed);
    game.Seconds(1.0f);
    if (GetParam())
        lm->SkipLevel();
    else
        lm->RestartLevel();
    game.Seconds(5.0f);
    EXPECT_EQ(lm->CurLevel(), GetParam() ? LevelID(1, 3) : LevelID(1, 1));
    EXPECT_EQ(lm->LevelState(), ELevelState::Playing);
    EXPECT_EQ(starts.size(), 2u) << "one start after the leave, none from the cancelled move";
    EXPECT_EQ(lm->NextLevelObject(), nullptr) << "no level parked for a move that was cancelled";
}
INSTANTIATE_TEST_SUITE_P(SkipAndRestart, LeaveDuringPendingAdvance, ::testing::Bool());

// The win screen's continue within two frames of a diamond level's end: the next level is loaded
// fresh, nothing is parked after it started, and a later revive registers only its own targets.
TEST_F(LevelFlowOrder, ContinueBeforeTheNextLevelIsParkedKeepsTheLevelWinnable) {
    PlayAt(4, 5);
    game.BallStops();
    game.Frame();
    ASSERT_EQ(lm->LevelState(), ELevelState::Succeed);
    GameLogic::Game::Instance()->NextLevel();  // same frame as the end
    ASSERT_EQ(lm->CurLevel(), LevelID(5, 1));
    game.Frames(5);
    EXPECT_EQ(lm->NextLevelObject(), nullptr);
    ASSERT_EQ(lm->LevelState(), ELevelState::Playing);
    int own = lm->CurTargetCount();
    // Lose, revive: still only the level's own targets count, and hitting them wins.
    for (int i = 0; i < 8 && lm->LevelState() == ELevelState::Playing; ++i) {
        game.BallStops();
        game.Frame();
    }
    ASSERT_EQ(lm->LevelState(), ELevelState::Fail);
    GameLogic::Game::Instance()->Revive();
    EXPECT_EQ(lm->CurTargetCount(), own);
    EXPECT_EQ(WokenTargetsOutsideTheRoot(), 0);
    HitAll();
    EXPECT_EQ(lm->LevelState(), ELevelState::Succeed);
}
