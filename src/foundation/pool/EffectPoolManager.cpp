/*
 * Keeps one GameObjPool per effect kind and one for the collectable diamonds. Deserialize fills
 * the template fields, Awake turns them into pools, and the getters then hand out objects placed
 * at a position. Timed effects pass through GetPoolInstance, which books their return with the
 * scheduler; diamonds skip it and come back through RecycleDiamondObjInstance. Awake has to run
 * before the getters, since RequirePool throws while a pool is null.
 */
#include "foundation/pool/EffectPoolManager.h"

#include <stdexcept>

#include "platform/scene/ComponentRegistry.h"

namespace GameLogic {

using Extension::Pool::GameObjPool;

ENGINE_REGISTER_COMPONENT(EffectPoolManager);

void EffectPoolManager::Deserialize(engine::FieldReader& reader) {
    MonoSingleton::Deserialize(reader);
    reader.PrefabField("TargetEffect", TargetEffect);
    reader.PrefabField("BombEffect", BombEffect);
    reader.PrefabField("HitWallEffect", HitWallEffect);
    reader.PrefabField("DiamondEffect", DiamondEffect);
    reader.PrefabField("DiamondObj", DiamondObj);
    reader.PrefabField("TargetHitEffect", TargetHitEffect);
}

void EffectPoolManager::Awake() {
    // The field is taken by reference, so a default that gets loaded is also stored in the public
    // member. If it is still null afterwards, the GameObjPool constructor throws.
    auto orDefault = [](std::shared_ptr<engine::PrefabAsset>& field, const char* name) {
        if (!field) field = engine::Prefab::Load(name);
        return field;
    };
    _targetEffectPool = std::make_shared<GameObjPool>(orDefault(TargetEffect, DefaultTargetEffect), 50);
    _bombEffectPool = std::make_shared<GameObjPool>(orDefault(BombEffect, DefaultBombEffect), 5);
    _hitWallEffectPool = std::make_shared<GameObjPool>(orDefault(HitWallEffect, DefaultHitWallEffect), 20);
    _diamondEffectPool = std::make_shared<GameObjPool>(orDefault(DiamondEffect, DefaultDiamondEffect), 50);
    _diamondObjPool = std::make_shared<GameObjPool>(orDefault(DiamondObj, DefaultDiamondObj), 10);
    _targetHitEffectPool = std::make_shared<GameObjPool>(orDefault(TargetHitEffect, DefaultTargetHitEffect), 20);
    _scheduler = &Scheduler::Instance();
}

void EffectPoolManager::RequirePool(const std::shared_ptr<GameObjPool>& pool) {
    if (!pool) throw std::logic_error("EffectPoolManager: the pools were not built");
}

engine::SceneObject* EffectPoolManager::GetPoolInstance(const std::shared_ptr<GameObjPool>& pool, engine::Vector3 pos,
                                                        float timer, engine::Transform* parent) {
    RequirePool(pool);
    engine::SceneObject* obj = pool->Spawn(true);
    // Leaving the dormant container is what wakes the object. The position is set second so that
    // it holds whatever the new parent's transform is.
    obj->GetTransform()->SetParent(parent);
    obj->GetTransform()->SetPosition(pos);
    std::weak_ptr<GameObjPool> weakPool = pool;
    engine::Ref<engine::SceneObject> ref = obj;
    _scheduler->AddTimer(timer, false, Scheduler::OnScheduler([weakPool, ref] {
        // An effect destroyed before its time is up leaves ref empty; Recycle then gets null and
        // returns false without touching its counters.
        if (auto p = weakPool.lock()) p->Recycle(ref.Get());
    }));
    return obj;
}

engine::SceneObject* EffectPoolManager::GetTargetEffectInstance(engine::Vector3 pos) {
    return GetPoolInstance(_targetEffectPool, pos, 2.0f, nullptr);
}

engine::SceneObject* EffectPoolManager::GetBombEffectInstance(engine::Vector3 pos) {
    return GetPoolInstance(_bombEffectPool, pos, 2.0f, nullptr);
}

engine::SceneObject* EffectPoolManager::GetDiamondEffectInstance(engine::Vector3 pos) {
    return GetPoolInstance(_diamondEffectPool, pos, 2.5f, nullptr);
}

void EffectPoolManager::ShowHitWallEffect(engine::Vector3 pos) {
    // Only the height is replaced: a hit at (1, 0.3, 2) shows at (1, -0.51, 2).
    GetPoolInstance(_hitWallEffectPool, {pos.x, HitWallEffectHeight, pos.z}, 2.0f, nullptr);
}

engine::SceneObject* EffectPoolManager::ShowTargetHitEffect(engine::Vector3 pos) {
    return GetPoolInstance(_targetHitEffectPool, pos, TargetHitEffectTime, nullptr);
}

engine::SceneObject* EffectPoolManager::GetDiamondObjInstance(engine::Vector3 pos) {
    RequirePool(_diamondObjPool);
    engine::SceneObject* obj = _diamondObjPool->Spawn(true);
    obj->GetTransform()->SetParent(nullptr);
    obj->GetTransform()->SetPosition(pos);
    return obj;
}

// Call it once per diamond: a second call would push the same object on the stack twice, and two
// later spawns would share it.
void EffectPoolManager::RecycleDiamondObjInstance(engine::SceneObject* go) {
    RequirePool(_diamondObjPool);
    _diamondObjPool->Recycle(go);
}

}  // namespace GameLogic
