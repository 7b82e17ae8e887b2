#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "platform/core/Event.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Routine.h"

namespace engine {
class PrefabAsset;
class SceneObject;
}  // namespace engine
namespace Extension::Pool {
class GameObjPool;
}

namespace GameLogic {

class ControlPlayer;
class LevelManager;

// The skill energy bar and the multi-ball shot it pays for.
//
// The bar is full on the very first launch (without an event), after GiveFullEnergy (the HUD's
// skill advertisement, the revive) and empty otherwise; the energy is not persisted. Arming
// (ActiveSkill) empties it. The next shot then fans out SkillSpawnBallCount - 1 pooled clones, one
// every SpawnInterval seconds of game time starting in the shot's own frame, and the player's own
// ball receives its force last, through the callback handed to DoSkill. While the clones leave,
// the player's ball is kinematic on the layer "InSkill" so that it stays put and the clones pass
// through it. Clones stay in the arena until the next ball is readied (OnNewBall), when each is
// returned to the pool exactly once.
//
// Clone forces are drawn from the engine's seedable generator (x before z), so a multi-ball shot
// replays identically.
//
// Scene data: "ClonePlayerObj" (prefab resource of the clone ball: tag "Player", a collider, a
// rigid body, a ClonePlayer with its SkinRoot).
// Persisted: "key_FirstSetupGiveSkill" (1 once the first-launch bar has been given).
class SkillManager : public MonoSingleton<SkillManager> {
public:
    using DoSkillCallback = std::function<void()>;

    // Seconds of game time between two clones (and between the last clone and the player's ball).
    static constexpr float SpawnInterval = 0.1f;
    // Half width of the random spread added to a clone's force along x and along z.
    static constexpr float ForceSpread = 10.0f;
    static inline const std::string key_FirstSetupGiveSkill = "key_FirstSetupGiveSkill";

    // True while the clone routine runs.
    bool IsDoingSkill = false;
    // Energy of a full bar (GameParams.FullEnergyCount after Initialize).
    int MaxEnergy = 0;
    // Raised after the energy changed (GiveFullEnergy, ActiveSkill, ClearProgress,
    // OnTargetBeenHit, SetCurEnergy); not by the first-launch gift.
    engine::Event<> OnEnergyChange;
    // Raised when the skill is armed (the player's ball switches to its skill tail).
    engine::Event<> OnActiveSkill;
    std::shared_ptr<engine::PrefabAsset> ClonePlayerObj;

    void Deserialize(engine::FieldReader& r) override;
    void OnDestroy() override;

    // Start-up (after the level manager, before the skins): the clone pool, the energy from the
    // game parameters, the first-launch gift, the new-ball and add-force subscriptions. Calling it
    // again (a new game in the same process) starts over.
    void Initialize();
    void FirstSetupGiveSkill();
    void GiveFullEnergy();
    // Arms the skill; refused silently unless the game is playing, the current ball has not been
    // shot, no skill is armed or spawning and the bar is full.
    void ActiveSkill();
    // Armed and not spawning: the next shot goes through DoSkill.
    bool DoSkillThisTime() const;
    // Starts the clone shot for a shot of `force` (an impulse); `callback` runs once the last clone
    // has left (within this call when SkillSpawnBallCount <= 1). Does nothing, and never runs the
    // callback, when not armed or already spawning.
    void DoSkill(engine::Vector3 force, DoSkillCallback callback);
    // Returns one of the current clones to the pool; anything else is logged as an error
    // ("Killing obj not from skill!") and destroyed.
    void KillSkillObj(engine::SceneObject* go);
    void OnNewBall();
    void OnAddForce();
    void ClearProgress();
    void OnTargetBeenHit(int count);

    int CurEnergy() const { return _curEnergy; }
    void SetCurEnergy(int energy);
    bool IsEnergyFull() const { return _curEnergy >= MaxEnergy; }

    // Read-outs for the HUD, tests and tools.
    bool IsActiveSkill() const { return _activeSkill; }
    bool BallIsOut() const { return _ballIsOut; }
    const std::vector<engine::Ref<engine::SceneObject>>& SkillObjs() const { return _skillObjs; }
    Extension::Pool::GameObjPool* ObjPool() const { return _objPool.get(); }

    SkillManager();
    ~SkillManager() override;

private:
    engine::Routine CloneRoutine(engine::Vector3 force);
    void SpawnClone(engine::Vector3 force);
    void SetBallInSkill(bool inSkill);
    void Unsubscribe();

    engine::Ref<ControlPlayer> _controlPlayer;
    engine::Ref<LevelManager> _levelManager;
    std::unique_ptr<Extension::Pool::GameObjPool> _objPool;
    DoSkillCallback _doSkillCallback;
    std::vector<engine::Ref<engine::SceneObject>> _skillObjs;
    int _curEnergy = 0;
    int _collectSpeed = 1;
    bool _activeSkill = false;
    bool _ballIsOut = false;
    bool _subscribed = false;
    uint64_t _cloneRoutine = 0;
};

}  // namespace GameLogic
