#pragma once
#include "foundation/MonoSingleton.h"

namespace GameLogic {

class LevelManager;

// The thin controller between the screens and the level state machine: opens and closes screens
// by name and forwards every level operation to the level manager, whose guards decide.
class Game : public MonoSingleton<Game> {
public:
    int StageDiamond = 0;

    // Own creation hook: registered only through the first Instance() lookup, never runs Init().
    void Awake() override;

    bool IsPlaying() const;
    LevelManager* GetLevelManager() const;

    void FirstLoadGame();
    void StartGame();
    void Revive();
    void WinStage(int rewardDiamond);
    void NextLevel();
    void GameOver();
    void SkipLevel();
    void Restart();

private:
    // The level manager found at Awake; throws naming it when it is gone.
    LevelManager& Levels() const;
    engine::Ref<LevelManager> _levelManager;
};

}  // namespace GameLogic
