/*
 * Ties screen changes to level operations. Most calls open or close screens through the current
 * navigator and then hand over to the level manager, which Awake() looks up once and Levels()
 * checks on each use.
 */
#include "level/Game.h"

#include <stdexcept>

#include "ads/GameAnalyticMgr.h"
#include "ball/FightCamera.h"
#include "foundation/ScreenNavigator.h"
#include "level/LevelManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(Game);

namespace {
// Screens by name; a screen that is not part of the game logs "Can't find ui with name:..." and
// the level operation goes on.
void OpenUI(const char* name) {
    // Without a current navigator the call does nothing, so level operations also run with no
    // screens.
    if (ScreenNavigator* ui = ScreenNavigator::Current()) ui->Open(name);
}
void CloseUI(const char* name) {
    if (ScreenNavigator* ui = ScreenNavigator::Current()) ui->Close(name);
}
}  // namespace

void Game::Awake() { _levelManager = LevelManager::Instance(); }

LevelManager* Game::GetLevelManager() const { return _levelManager.Get(); }

LevelManager& Game::Levels() const {
    if (LevelManager* lm = _levelManager.Get()) return *lm;
    throw std::runtime_error("GameLogic.Game: its GameLogic.LevelManager is gone");
}

// Answers false when the manager is gone, where the operations below throw.
bool Game::IsPlaying() const { return _levelManager && _levelManager->LevelState() == ELevelState::Playing; }

void Game::FirstLoadGame() { Levels().LoadLevel(true); }

void Game::StartGame() {
    FightCamera::Require().MoveToNearPos();
    OpenUI("GameUI");
    CloseUI("GameOverUI");
    Levels().StartLevel(-2.0f);
}

void Game::Revive() {
    OpenUI("GameUI");
    CloseUI("GameOverUI");
    Levels().Revive();
}

void Game::WinStage(int rewardDiamond) {
    // Stored before the win screen opens, so the new reward is already in place by then.
    StageDiamond = rewardDiamond;
    OpenUI("GameWinUI");
    // A reward of zero or less is not reported, and the level manager is then not needed.
    if (StageDiamond > 0)
        GameAnalyticMgr::Prop_Diamond_Get(StageDiamond, EGetDiamondWay::clearance_reward,
                                          GameAnalyticMgr::GetLevelStr(Levels().CurLvSourceID()));
}

void Game::NextLevel() {
    CloseUI("GameWinUI");
    Levels().ToNextLevel(false);
}

void Game::GameOver() { OpenUI("GameOverUI"); }

void Game::SkipLevel() { Levels().SkipLevel(); }

void Game::Restart() { Levels().RestartLevel(); }

}  // namespace GameLogic
