#include "level/Game.h"

#include "ball/FightCamera.h"
#include "level/LevelManager.h"
#include "platform/scene/ComponentRegistry.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(Game);

// Screens ("GameUI", "GameOverUI", "GameWinUI") are opened and closed here once the screen
// manager exists; until then these operations only drive the level.

void Game::Awake() { _levelManager = LevelManager::Instance(); }

bool Game::IsPlaying() const { return _levelManager && _levelManager->LevelState() == ELevelState::Playing; }

void Game::FirstLoadGame() { _levelManager->LoadLevel(true); }

void Game::StartGame() {
    FightCamera::Instance()->MoveToNearPos();
    _levelManager->StartLevel(-2.0f);
}

void Game::Revive() { _levelManager->Revive(); }

void Game::WinStage(int rewardDiamond) { StageDiamond = rewardDiamond; }

void Game::NextLevel() { _levelManager->ToNextLevel(false); }

void Game::GameOver() {}

void Game::SkipLevel() { _levelManager->SkipLevel(); }

void Game::Restart() { _levelManager->RestartLevel(); }

}  // namespace GameLogic
