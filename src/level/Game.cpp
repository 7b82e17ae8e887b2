#include "level/Game.h"

#include "ads/GameAnalyticMgr.h"
#include "ball/FightCamera.h"
#include "level/LevelManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "screens/UIManager.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(Game);

namespace {
// Screens by name; a screen that is not part of the game logs "Can't find ui with name:..." and
// the level operation goes on.
void OpenUI(const char* name) {
    if (UIManager* ui = UIManager::Instance()) ui->Open(name);
}
void CloseUI(const char* name) {
    if (UIManager* ui = UIManager::Instance()) ui->Close(name);
}
}  // namespace

void Game::Awake() { _levelManager = LevelManager::Instance(); }

bool Game::IsPlaying() const { return _levelManager && _levelManager->LevelState() == ELevelState::Playing; }

void Game::FirstLoadGame() { _levelManager->LoadLevel(true); }

void Game::StartGame() {
    FightCamera::Instance()->MoveToNearPos();
    OpenUI("GameUI");
    CloseUI("GameOverUI");
    _levelManager->StartLevel(-2.0f);
}

void Game::Revive() {
    OpenUI("GameUI");
    CloseUI("GameOverUI");
    _levelManager->Revive();
}

void Game::WinStage(int rewardDiamond) {
    StageDiamond = rewardDiamond;
    OpenUI("GameWinUI");
    if (StageDiamond > 0)
        GameAnalyticMgr::Prop_Diamond_Get(StageDiamond, EGetDiamondWay::clearance_reward,
                                          GameAnalyticMgr::GetLevelStr(_levelManager->CurLvSourceID()));
}

void Game::NextLevel() {
    CloseUI("GameWinUI");
    _levelManager->ToNextLevel(false);
}

void Game::GameOver() { OpenUI("GameOverUI"); }

void Game::SkipLevel() { _levelManager->SkipLevel(); }

void Game::Restart() { _levelManager->RestartLevel(); }

}  // namespace GameLogic
