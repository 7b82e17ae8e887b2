#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "level/ELevelState.h"
#include "level/ILevelIDHandler.h"
#include "level/LevelID.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Routine.h"

namespace GameLogic {

class ControlPlayer;
class LevelTarget;
class Bomb;
class LevelDiamond;
namespace Config {
class LevelDataMono;
}

// The hub of the game: the level state machine, the player's level and the source level shown for
// it, the level root and its placement along z, the target registry, the diamonds collected, and the
// hand-over from one ball to the next. Announces its changes through its events.
//
// Persisted: "Level_Mode3" (the player's group; the sub-level restarts at 1 with every launch).
class LevelManager : public MonoSingleton<LevelManager> {
public:
    static constexpr float SceneLimitY = 10.0f;

    // Scene data: test mode plays `LevelID` instead of the persisted progress.
    bool UseThisLvID = false;
    ::GameLogic::LevelID LevelID;

    std::vector<engine::Ref<LevelTarget>> LevelTargets;
    engine::Event<> OnNewBall;
    engine::Event<ELevelState> OnLevelStateChange;
    engine::Event<::GameLogic::LevelID> OnLevelCompleted;
    engine::Event<::GameLogic::LevelID> OnLevelFailed;
    engine::Event<int> OnTargetBeenHit;
    // A level of the player's progress could not be loaded and was skipped (its LevelID).
    engine::Event<::GameLogic::LevelID> OnLevelLoadFailed;

    void Deserialize(engine::FieldReader& r) override;
    void Update() override;

    void Initialize();
    // Loads the current level (at the origin when `immediately`, else 35 units on). A level that
    // cannot be loaded is skipped with a logged error (OnLevelLoadFailed) and the next one loaded;
    // throws std::runtime_error in test mode, or when no level of the cycle loads (the scene is
    // then failed too).
    void LoadLevel(bool immediately);
    void StartLevel(float timer);
    void Revive();
    void ToNextLevel(bool immediately);
    void SkipLevel();
    void RestartLevel();
    bool ResetToNextBall();
    void AddLevelDiamond(int num) { _lvStartDiamond += num; }
    void TargetBeenHit(LevelTarget* target);
    void RegisterTarget(LevelTarget* target);
    void UnregisterTarget(LevelTarget* target);
    static bool IsDiamondLevel(::GameLogic::LevelID id) { return id.SecID == 5 && id.FirID % 2 == 0; }

    ELevelState LevelState() const { return _levelState; }
    void SetLevelState(ELevelState s);
    ::GameLogic::LevelID CurLevel() const { return UseThisLvID ? LevelID : _curLevel; }
    void SetCurLevel(::GameLogic::LevelID id);
    int CurTargetCount() const { return static_cast<int>(LevelTargets.size()); }
    int CurMaxTargetCount() const { return _curMaxTargetCount; }
    ::GameLogic::LevelID CurLvSourceID() const { return _curLvSourceID; }
    engine::SceneObject* LevelRoot() const { return _levelRoot.Get(); }
    std::vector<Bomb*> LevelBombs() const;
    std::vector<LevelDiamond*> SmallLevelDiamonds() const;
    ILevelIDHandler* LevelIDHandler() const { return _levelIDHandler.get(); }

    // Read-outs for tests and tools.
    int HitTargetCount() const { return _hitTargetCount; }
    int LevelDiamondCount() const { return _lvStartDiamond; }
    engine::SceneObject* NextLevelObject() const { return _nextLvObj.Get(); }

private:
    // False with `error` set when the level's prefab cannot be built or is not a level.
    bool TryLoadLevel(bool immediately, std::string& error);
    engine::Routine DelayStartLevel(float timer);
    engine::Routine DelayStartLevel();
    engine::Routine DelayCompleteToNext();
    engine::Routine InstantiateNext(float timer);
    void DestroyLevelRoot(bool immediately);
    // Play begins in the loaded level: the level left behind goes at once (it is out of view by
    // now), the world is moved so that this level's root sits at the origin, the level settles
    // its bodies and the physics starts afresh. So every level plays in the same coordinates
    // however far the player has come (a world that kept growing along the table would lose
    // float precision with every level), and, with the fresh physics of each shot
    // (ControlPlayer), the same whichever level came before.
    void BeginPlay();
    void RecentreOnLevel();
    void ClearDatas();
    void StartNextBall();
    void LevelComplete();
    void LevelSucceed(float timer);
    void LevelFailed();
    void StartInstantiateNext(float timer);
    // Stops the pending move to the next level (the 3 s after a win) and the pending build of the
    // parked next level: a skip, a restart or a move that leaves the level must not advance twice,
    // nor park a copy of a level that is already current.
    void CancelPendingAdvance();

    int _curMaxTargetCount = 0;
    ::GameLogic::LevelID _curLvSourceID;
    std::unique_ptr<ILevelIDHandler> _levelIDHandler;
    ::GameLogic::LevelID _curLevel;
    ELevelState _levelState = ELevelState::None;
    ControlPlayer* _player = nullptr;
    engine::Ref<engine::SceneObject> _levelRoot;
    engine::Ref<Config::LevelDataMono> _levelRootControl;
    engine::Vector3 _curLvRootPos;
    std::vector<engine::Ref<LevelTarget>> _hitTargetList;
    int _hitTargetCount = 0;
    int _lvStartDiamond = 0;
    bool showADSkin = false;
    engine::Ref<engine::SceneObject> _nextLvObj;
    engine::Ref<engine::SceneObject> _leavingRoot;  // the previous level, during its delayed destruction
    ::GameLogic::LevelID _nextLvID;
    ::GameLogic::LevelID _nextSourceID;
    uint64_t _advanceRoutine = 0;      // DelayCompleteToNext while it waits, else 0
    uint64_t _instantiateRoutine = 0;  // InstantiateNext while it waits, else 0
};

}  // namespace GameLogic
