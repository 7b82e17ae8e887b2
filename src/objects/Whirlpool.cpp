/*
 * Turns trigger entries into spirals and steps them at the fixed physics rate. The player's ball
 * has its own slot, playerRotate with controlPlayer beside it, while other bodies share the
 * spiralRotates list. A finished spiral stays where it is until the next FixedUpdate sees
 * IsCompleted and drops it, which for the player's ball also declares it at rest. Level manager
 * events, subscribed between OnEnable and OnDisable, can end spirals sooner.
 */
#include "objects/Whirlpool.h"

#include "ball/ControlPlayer.h"
#include "foundation/Const.h"
#include "level/LevelManager.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(Whirlpool);

void Whirlpool::OnEnable() {
    if (!_lvManager) _lvManager = LevelManager::Instance();
    // Without a level manager nothing is subscribed and the flag stays false, so OnDisable has
    // nothing to undo.
    if (auto* lm = _lvManager.Get()) {
        lm->OnLevelCompleted += engine::Delegate<void(LevelID)>(this, &Whirlpool::LvComplete);
        lm->OnNewBall += engine::Delegate<void()>(this, &Whirlpool::OnNewBall);
        _subscribed = true;
    }
}

void Whirlpool::OnDisable() {
    if (auto* lm = _lvManager.Get(); lm && _subscribed) {
        lm->OnLevelCompleted -= engine::Delegate<void(LevelID)>(this, &Whirlpool::LvComplete);
        lm->OnNewBall -= engine::Delegate<void()>(this, &Whirlpool::OnNewBall);
    }
    _subscribed = false;
}

void Whirlpool::FixedUpdate() {
    float dt = Clock().FixedDeltaTime();
    if (playerRotate) {
        if (playerRotate->IsCompleted)
            KillPlayerRotate();
        else
            playerRotate->Step(dt);
    }
    // Runs from the back, so an erase shifts only entries that were already handled in this step.
    for (size_t i = spiralRotates.size(); i-- > 0;) {
        if (spiralRotates[i]->IsCompleted)
            spiralRotates.erase(spiralRotates.begin() + static_cast<std::ptrdiff_t>(i));
        else
            spiralRotates[i]->Step(dt);
    }
}

void Whirlpool::OnTriggerEnter(engine::Collider* other) {
    if (!other) return;
    engine::RigidBody* rb = other->AttachedRigidBody();
    engine::SceneObject* obj = other->GetGameObject();
    // The moving thing is the body's object when the collider sits on a child of it.
    engine::SceneObject* body = rb ? rb->GetGameObject() : obj;
    if (IsSwallowing(body)) return;
    if (obj->CompareTag(Const::Tags::Player) || body->CompareTag(Const::Tags::Player)) {
        auto* cp = body->GetComponent<ControlPlayer>();
        if (cp) {
            cp->BeOtherControl = true;
            playerRotate = std::make_unique<SpiralRotate>(this);
            playerRotate->DoSpiralRotate(GetTransform(), body->GetTransform(), SpiralAngle, SpiralSpeed, {}, 0.0f);
            controlPlayer = cp;
        } else {
            // A player-tagged body without ControlPlayer spirals like a target, and no rest is
            // declared for it.
            StartSpiral(body->GetTransform());
        }
        if (rb) rb->Sleep();
    } else if (obj->Layer() == Const::LayerName::iLevelTarget()) {
        if (rb) rb->Sleep();
        StartSpiral(body->GetTransform());
    }
}

SpiralRotate* Whirlpool::StartSpiral(engine::Transform* body) {
    auto s = std::make_unique<SpiralRotate>(this);
    // The completion action is empty because FixedUpdate polls IsCompleted instead.
    s->DoSpiralRotate(GetTransform(), body, SpiralAngle, SpiralSpeed, {}, 0.0f);
    spiralRotates.push_back(std::move(s));
    return spiralRotates.back().get();
}

// Completed spirals do not count, even while they still wait to be removed.
bool Whirlpool::IsSwallowing(const engine::SceneObject* body) const {
    // A body with several colliders enters once per collider; it spirals once.
    if (playerRotate && !playerRotate->IsCompleted && playerRotate->Surround() == body) return true;
    for (auto& s : spiralRotates)
        if (!s->IsCompleted && s->Surround() == body) return true;
    return false;
}

void Whirlpool::KillPlayerRotate() { EndPlayerRotate(true); }

void Whirlpool::EndPlayerRotate(bool declareRest) {
    if (!playerRotate) return;
    playerRotate->Stop();
    // Cleared before the ball hears of it, so a handler that readies the next ball at once finds
    // no spiral to end again.
    playerRotate.reset();
    // Copied to a local first, because SetStopMove may lead back into OnNewBall, which must find
    // both members already empty.
    engine::Ref<ControlPlayer> cp = controlPlayer;
    controlPlayer.Reset();
    if (declareRest)
        if (auto* p = cp.Get()) p->SetStopMove();
}

void Whirlpool::OnNewBall() { EndPlayerRotate(false); }

void Whirlpool::LvComplete(LevelID /*lv*/) {
    KillPlayerRotate();
    // Only stopped here; the next FixedUpdate erases them, so the list keeps its size during this
    // loop.
    for (auto& s : spiralRotates) s->Stop();
}

}  // namespace GameLogic
