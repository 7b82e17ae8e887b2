#include "level/LevelDataMono.h"

#include <string>

#include "foundation/pool/EffectPoolManager.h"
#include "level/LevelManager.h"
#include "objects/Bomb.h"
#include "objects/LevelDiamond.h"
#include "objects/LevelTarget.h"
#include "platform/core/ParseNumber.h"
#include "platform/core/Random.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/Tweener.h"

namespace GameLogic::Config {

ENGINE_REGISTER_COMPONENT(LevelDataMono);

void LevelDataMono::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    if (const auto* j = r.Raw("ID")) {
        if (auto id = LevelID::FromJson(*j)) data.ID = *id;
        else r.Report("ID", "expected [group, sub-level 1 to 5], whole numbers that fit an int");
    }
    r.ObjectRefs("DiamondPath", data.DiamondPath);
}

void LevelDataMono::Awake() {
    _levelManager = LevelManager::Instance();
    // The authored poses, relative to the root, before anything has moved.
    _authored.clear();
    for (auto* rb : GetGameObject()->GetComponentsInChildren<engine::RigidBody>())
        _authored.push_back({rb, RelativePose(rb->GetTransform())});
    LevelTargets.clear();
    for (auto* t : GetGameObject()->GetComponentsInChildren<LevelTarget>()) LevelTargets.emplace_back(t);
    LevelBombs.clear();
    for (auto* b : GetGameObject()->GetComponentsInChildren<Bomb>()) LevelBombs.emplace_back(b);
    if (_levelManager) {
        _levelManager->OnLevelStateChange += engine::Delegate<void(ELevelState)>(this, &LevelDataMono::OnLevelStateChange);
        _subscribed = true;
    }
}

void LevelDataMono::OnDestroy() {
    // A root destroyed before its level started must not leave a dangling handler behind.
    // Only the manager subscribed to, and only while it lives: a lookup here could make a new one.
    if (LevelManager* lm = _levelManager.Get(); _subscribed && lm)
        lm->OnLevelStateChange -= engine::Delegate<void(ELevelState)>(this, &LevelDataMono::OnLevelStateChange);
    _subscribed = false;
}

void LevelDataMono::OnLevelStateChange(ELevelState state) {
    // Only the level in play wakes its targets: a copy of the same source level parked for later
    // (or left behind) stays asleep and unregistered.
    if (state != ELevelState::Playing || !_levelManager || _levelManager->CurLvSourceID() != data.ID ||
        _levelManager->LevelRoot() != GetGameObject())
        return;
    SettleBodies();
    WakeUpTargets();
    SpawnDiamonds();
    _levelManager->OnLevelStateChange -= engine::Delegate<void(ELevelState)>(this, &LevelDataMono::OnLevelStateChange);
    _subscribed = false;
}

LevelDataMono::Pose LevelDataMono::RelativePose(const engine::Transform* t) const {
    const engine::Transform* root = GetTransform();
    return {root->InverseTransformPoint(t->Position()), root->Rotation().Inverse() * t->Rotation()};
}

void LevelDataMono::SettleBodies() {
    // A level starts as it was authored, whatever happened to it while it waited out of view (a
    // parked next level is built early and moved into place): every body is put back at rest.
    // The level then plays the same however it was reached.
    const engine::Transform* root = GetTransform();
    for (auto& [ref, pose] : _authored) {
        engine::RigidBody* rb = ref.Get();
        if (!rb) continue;
        rb->SetPosition(root->TransformPoint(pose.position));
        rb->SetRotation(root->Rotation() * pose.rotation);
        rb->SetVelocity(engine::Vector3::Zero());
        rb->SetAngularVelocity(engine::Vector3::Zero());
        rb->Sleep();
    }
}

void LevelDataMono::WakeUpTargets() {
    for (auto& t : LevelTargets)
        if (t) t->WakeUp();
}

void LevelDataMono::SpawnDiamonds() {
    if (data.DiamondPath.empty()) return;
    int pick = engine::Random::Range(0, static_cast<int>(data.DiamondPath.size()));
    engine::SceneObject* path = data.DiamondPath[static_cast<size_t>(pick)].Get();
    SmallLevelDiamonds.clear();
    if (!path) return;
    auto* pools = EffectPoolManager::Instance();
    engine::Transform* pt = path->GetTransform();
    for (size_t i = 0; i < pt->ChildCount(); ++i) {
        engine::SceneObject* d = pools->GetDiamondObjInstance(pt->GetChild(i)->Position());
        auto* diamond = d ? d->GetComponent<LevelDiamond>() : nullptr;
        if (!diamond) continue;
        diamond->IsRecycle = false;
        SmallLevelDiamonds.emplace_back(diamond);
        d->GetTransform()->SetLocalScale(engine::Vector3::Zero());
        engine::Tweener::Default().DoScale(d->GetTransform(), engine::Vector3::One(), 0.5f).SetEase(engine::EEase::OutBack);
    }
}

void LevelDataMono::RecycleDiamonds() {
    if (SmallLevelDiamonds.empty()) return;
    auto* pools = EffectPoolManager::Instance();
    for (auto& d : SmallLevelDiamonds) {
        if (!d || d->IsRecycle) continue;
        d->IsRecycle = true;
        pools->RecycleDiamondObjInstance(d->GetGameObject());
    }
    SmallLevelDiamonds.clear();
}

bool LevelDataMono::DefaultSetValue() {
    const std::string& name = GetGameObject()->Name();
    size_t a = name.find('_');
    size_t b = a == std::string::npos ? a : name.find('_', a + 1);
    if (b == std::string::npos) return false;
    int group = 0, sub = 0;
    if (!engine::ParseNumber(std::string_view(name).substr(a + 1, b - a - 1), group) ||
        !engine::ParseNumber(std::string_view(name).substr(b + 1), sub))
        return false;
    data.ID = {group, sub};
    data.DiamondPath.clear();
    engine::Transform* t = GetTransform();
    for (size_t i = 0; i < t->ChildCount(); ++i) {
        engine::SceneObject* c = t->GetChild(i)->GetGameObject();
        if (c->Name().rfind("D_Path", 0) == 0) data.DiamondPath.emplace_back(c);
    }
    return true;
}

std::vector<Bomb*> LevelDataMono::Bombs() const {
    std::vector<Bomb*> out;
    for (auto& b : LevelBombs)
        if (b) out.push_back(b.Get());
    return out;
}

std::vector<LevelDiamond*> LevelDataMono::Diamonds() const {
    std::vector<LevelDiamond*> out;
    for (auto& d : SmallLevelDiamonds)
        if (d) out.push_back(d.Get());
    return out;
}

}  // namespace GameLogic::Config
