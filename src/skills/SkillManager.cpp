#include "skills/SkillManager.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <stdexcept>

#include "ball/ClonePlayer.h"
#include "ball/ControlPlayer.h"
#include "economy/SkinManager.h"
#include "foundation/CommonFunction.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/pool/GameObjPool.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/KeyValueStore.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(SkillManager);

namespace {
constexpr const char* DefaultClonePrefab = "Prefabs/Skill/ClonePlayerObj";
constexpr const char* InSkillLayer = "InSkill";
constexpr const char* PlayerLayer = "Player";
}  // namespace

SkillManager::SkillManager() = default;
SkillManager::~SkillManager() = default;

void SkillManager::Deserialize(engine::FieldReader& r) {
    MonoSingleton<SkillManager>::Deserialize(r);
    r.PrefabField("ClonePlayerObj", ClonePlayerObj);
}

void SkillManager::OnDestroy() { Unsubscribe(); }

void SkillManager::Unsubscribe() {
    if (!_subscribed) return;
    // Through the handle kept at subscription: a lookup here could create a service mid-teardown.
    if (LevelManager* lm = _levelManager.Get()) lm->OnNewBall -= {this, &SkillManager::OnNewBall};
    if (ControlPlayer* cp = _controlPlayer.Get()) cp->OnAddForceEvnt -= {this, &SkillManager::OnAddForce};
    _subscribed = false;
}

void SkillManager::Initialize() {
    Unsubscribe();
    StopAllRoutines();
    _controlPlayer = ControlPlayer::Instance();
    const auto& params = ConfigManger::Instance().GameParam();
    if (!ClonePlayerObj) ClonePlayerObj = engine::Prefab::Load(DefaultClonePrefab);
    if (_objPool) _objPool->ClearPool();
    _objPool.reset();
    // Without a template the skill still works: the fan has no clones and the ball is pushed last.
    try {
        _objPool = std::make_unique<Extension::Pool::GameObjPool>(ClonePlayerObj, std::max(0, params->SkillSpawnBallCount));
    } catch (const std::exception& e) {
        engine::Log::Errorf("SkillManager: the clone ball template cannot be pooled: {}", e.what());
    }
    _skillObjs.clear();
    _doSkillCallback = nullptr;
    IsDoingSkill = false;
    _ballIsOut = false;
    MaxEnergy = params->FullEnergyCount;
    _collectSpeed = params->CollectEnergySpeed;
    _curEnergy = 0;
    _activeSkill = false;
    FirstSetupGiveSkill();
    _levelManager = LevelManager::Instance();
    if (LevelManager* lm = _levelManager.Get()) lm->OnNewBall += {this, &SkillManager::OnNewBall};
    if (ControlPlayer* cp = _controlPlayer.Get()) cp->OnAddForceEvnt += {this, &SkillManager::OnAddForce};
    _subscribed = true;
}

void SkillManager::FirstSetupGiveSkill() {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) return;
    int given = 0;
    if (std::optional<std::string> text = store->ValueText(key_FirstSetupGiveSkill)) {
        const char* end = text->data() + text->size();
        if (std::from_chars(text->data(), end, given).ptr != end) {
            // Only ever written after a first launch: a damaged value means the gift was given.
            engine::Log::Warningf("skills: \"{}\" holds \"{}\", not a number; the first-launch bar was given",
                                  key_FirstSetupGiveSkill, *text);
            store->SetInt(key_FirstSetupGiveSkill, 1);
            return;
        }
    }
    if (given == 1) return;
    _curEnergy = MaxEnergy;
    store->SetInt(key_FirstSetupGiveSkill, 1);
}

void SkillManager::GiveFullEnergy() {
    _curEnergy = MaxEnergy;
    OnEnergyChange.Invoke();
}

void SkillManager::SetCurEnergy(int energy) {
    _curEnergy = energy;
    OnEnergyChange.Invoke();
}

void SkillManager::ActiveSkill() {
    Game* game = Game::Instance();
    if (!game || !game->IsPlaying() || _ballIsOut || IsDoingSkill || _activeSkill || _curEnergy < MaxEnergy) return;
    _activeSkill = true;
    OnActiveSkill.Invoke();
    _curEnergy = 0;
    OnEnergyChange.Invoke();
}

bool SkillManager::DoSkillThisTime() const { return _activeSkill && !IsDoingSkill; }

void SkillManager::DoSkill(engine::Vector3 force, DoSkillCallback callback) {
    if (!_activeSkill || IsDoingSkill) return;
    _activeSkill = false;
    IsDoingSkill = true;
    SetBallInSkill(true);
    _doSkillCallback = std::move(callback);
    _cloneRoutine = StartRoutine(CloneRoutine(force));
}

engine::Routine SkillManager::CloneRoutine(engine::Vector3 force) {
    const int n = ConfigManger::Instance().GameParam()->SkillSpawnBallCount - 1;
    // One wait object, reused for every gap of the fan.
    const engine::WaitForSeconds wait{SpawnInterval};
    for (int i = 0; i < n; ++i) {
        SpawnClone(force);
        co_await wait;
    }
    SetBallInSkill(false);
    IsDoingSkill = false;
    if (_doSkillCallback) {
        DoSkillCallback callback = std::move(_doSkillCallback);
        _doSkillCallback = nullptr;
        callback();
    }
}

void SkillManager::SetBallInSkill(bool inSkill) {
    ControlPlayer* cp = _controlPlayer.Get();
    if (!cp) return;
    cp->GetGameObject()->SetLayer(engine::Layers::NameToLayer(inSkill ? InSkillLayer : PlayerLayer));
    if (engine::RigidBody* rb = cp->Rigidbody()) rb->SetKinematic(inSkill);
}

void SkillManager::SpawnClone(engine::Vector3 force) {
    // x is drawn before z: the order of the draws is part of what replays.
    const float x = engine::Random::Range(force.x - ForceSpread, force.x + ForceSpread);
    const float z = engine::Random::Range(force.z - ForceSpread, force.z + ForceSpread);
    const engine::Vector3 cloneForce{x, force.y, z};

    engine::SceneObject* go = _objPool ? _objPool->Spawn(true) : nullptr;
    if (!go) {
        engine::Log::Error("SkillManager: the clone ball template could not be instantiated; no clone leaves");
        return;
    }
    _skillObjs.emplace_back(go);
    ClonePlayer* clone = go->GetComponent<ClonePlayer>();
    if (clone) SkinManager::Instance().RefreshSkillBall(clone->SkinRoot.Get());

    engine::Transform* t = go->GetTransform();
    t->SetParent(nullptr);
    if (ControlPlayer* cp = _controlPlayer.Get()) {
        t->SetPosition(cp->GetTransform()->Position());
        t->SetRotation(cp->GetTransform()->Rotation());
    }
    t->SetLocalScale(engine::Vector3::One());
    go->SetActive(true);
    // The clone jumped from its parking place: no streak across the table.
    CommonFunction::ClearTrailEffect(t);
    if (clone) {
        // A pooled clone keeps the motion it had when it was taken back.
        if (engine::RigidBody* rb = clone->Rigidbody()) {
            rb->SetVelocity(engine::Vector3::Zero());
            rb->SetAngularVelocity(engine::Vector3::Zero());
        }
        clone->AddForce(cloneForce);
    }
}

void SkillManager::KillSkillObj(engine::SceneObject* go) {
    auto it = std::find_if(_skillObjs.begin(), _skillObjs.end(),
                           [go](const engine::Ref<engine::SceneObject>& r) { return go && r.Get() == go; });
    if (it == _skillObjs.end()) {
        engine::Log::Error("Killing obj not from skill!");
        if (go) go->GetScene()->Destroy(go);
        return;
    }
    // Leaving the list here keeps a clone from being returned twice (once here, once at the next
    // new ball).
    _skillObjs.erase(it);
    if (_objPool) _objPool->Recycle(go);
}

void SkillManager::OnNewBall() {
    if (IsDoingSkill) {
        // A ball readied while a fan is still leaving (the level restarted from the pause screen):
        // the shot belonged to the old ball, so the rest of the fan and its push are dropped.
        StopRoutine(_cloneRoutine);
        SetBallInSkill(false);
        IsDoingSkill = false;
        _doSkillCallback = nullptr;
    }
    std::vector<engine::Ref<engine::SceneObject>> clones;
    clones.swap(_skillObjs);
    for (auto& clone : clones)
        if (engine::SceneObject* go = clone.Get(); go && _objPool) _objPool->Recycle(go);
    _ballIsOut = false;
    // Readying the ball put its normal tail back; a skill still armed (armed, then the level was
    // skipped or the ball reset) keeps showing on it.
    if (_activeSkill)
        if (ControlPlayer* cp = _controlPlayer.Get()) cp->OnActiveSkill();
}

void SkillManager::OnAddForce() { _ballIsOut = true; }

void SkillManager::ClearProgress() {
    _curEnergy = 0;
    OnEnergyChange.Invoke();
}

void SkillManager::OnTargetBeenHit(int /*count*/) {
    if (_curEnergy >= MaxEnergy) return;
    _curEnergy = std::min(_curEnergy + _collectSpeed, MaxEnergy);
    OnEnergyChange.Invoke();
}

}  // namespace GameLogic
