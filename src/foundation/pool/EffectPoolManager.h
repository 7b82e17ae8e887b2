#pragma once
#include <memory>

#include "foundation/MonoSingleton.h"
#include "foundation/Scheduler.h"
#include "foundation/pool/GameObjPool.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Prefab.h"

namespace GameLogic {

// The game's pooled effects and collectable diamonds. Effects go back to their pool by a
// scheduler timer after their play time, each with its own callback, so simultaneous effects
// never cancel each other. Replaces the base's Awake: registered only by Instance().
class EffectPoolManager : public MonoSingleton<EffectPoolManager> {
public:
    // Templates (scene data, prefab resource names); a template not given in the scene data is
    // the default prefab below.
    std::shared_ptr<engine::PrefabAsset> TargetEffect;   // a target being destroyed
    std::shared_ptr<engine::PrefabAsset> BombEffect;     // a bomb's explosion
    std::shared_ptr<engine::PrefabAsset> HitWallEffect;  // the ball hitting a wall
    std::shared_ptr<engine::PrefabAsset> DiamondEffect;  // a diamond being collected
    std::shared_ptr<engine::PrefabAsset> DiamondObj;     // collectable small diamond
    std::shared_ptr<engine::PrefabAsset> TargetHitEffect;  // the ball (or a hit target) touching a target

    static constexpr const char* DefaultTargetEffect = "Prefabs/Effects/TargetEffect";
    static constexpr const char* DefaultBombEffect = "Prefabs/Effects/BombEffect";
    static constexpr const char* DefaultHitWallEffect = "Prefabs/Effects/HitWallEffect";
    static constexpr const char* DefaultDiamondEffect = "Prefabs/Effects/DiamondEffect";
    static constexpr const char* DefaultDiamondObj = "Prefabs/Effects/DiamondObj";
    static constexpr const char* DefaultTargetHitEffect = "Prefabs/Effects/TargetHitEffect";
    // Play time of the target-hit burst, seconds.
    static constexpr float TargetHitEffectTime = 0.6f;

    // Height of the table surface, where wall-hit effects are always placed.
    static constexpr float HitWallEffectHeight = -0.51f;

    void Deserialize(engine::FieldReader& reader) override;
    // Builds the pools (target 50, bomb 5, hit wall 20, diamond effect 50, diamond object 10,
    // target hit 20, in that order) and caches the scheduler. Throws when a template is missing.
    void Awake() override;

    // Spawns from `pool` (making a copy when it is empty), re-parents under `parent` (null: a
    // scene root), places it at world `pos` and returns it to `pool` after `timer` seconds of game
    // time.
    engine::SceneObject* GetPoolInstance(const std::shared_ptr<Extension::Pool::GameObjPool>& pool, engine::Vector3 pos,
                                         float timer, engine::Transform* parent);
    engine::SceneObject* GetTargetEffectInstance(engine::Vector3 pos);   // 2 s
    engine::SceneObject* GetBombEffectInstance(engine::Vector3 pos);     // 2 s
    engine::SceneObject* GetDiamondEffectInstance(engine::Vector3 pos);  // 2.5 s
    // At (pos.x, HitWallEffectHeight, pos.z) whatever the height of the hit; 2 s.
    void ShowHitWallEffect(engine::Vector3 pos);
    // The burst at the contact point of a real touch on a target (world `pos`, as given);
    // TargetHitEffectTime.
    engine::SceneObject* ShowTargetHitEffect(engine::Vector3 pos);
    // A small diamond at `pos` under the scene root; no timer: it goes back when collected or when
    // its level goes (RecycleDiamondObjInstance).
    engine::SceneObject* GetDiamondObjInstance(engine::Vector3 pos);
    void RecycleDiamondObjInstance(engine::SceneObject* go);

    const std::shared_ptr<Extension::Pool::GameObjPool>& DiamondObjPool() const { return _diamondObjPool; }
    const std::shared_ptr<Extension::Pool::GameObjPool>& TargetEffectPool() const { return _targetEffectPool; }
    const std::shared_ptr<Extension::Pool::GameObjPool>& BombEffectPool() const { return _bombEffectPool; }
    const std::shared_ptr<Extension::Pool::GameObjPool>& HitWallEffectPool() const { return _hitWallEffectPool; }
    const std::shared_ptr<Extension::Pool::GameObjPool>& DiamondEffectPool() const { return _diamondEffectPool; }
    const std::shared_ptr<Extension::Pool::GameObjPool>& TargetHitEffectPool() const { return _targetHitEffectPool; }

private:
    static void RequirePool(const std::shared_ptr<Extension::Pool::GameObjPool>& pool);

    // Shared with the timer callbacks, which hold them weakly: a callback that outlives the
    // manager finds its pool gone and does nothing.
    std::shared_ptr<Extension::Pool::GameObjPool> _targetEffectPool;
    std::shared_ptr<Extension::Pool::GameObjPool> _bombEffectPool;
    std::shared_ptr<Extension::Pool::GameObjPool> _hitWallEffectPool;
    std::shared_ptr<Extension::Pool::GameObjPool> _diamondEffectPool;
    std::shared_ptr<Extension::Pool::GameObjPool> _diamondObjPool;
    std::shared_ptr<Extension::Pool::GameObjPool> _targetHitEffectPool;
    Scheduler* _scheduler = nullptr;
};

}  // namespace GameLogic
