/*
 * Moves a player-tagged ball from this gate to its pair. OnTriggerEnter first marks the pair as
 * Transting, then places the ball there and redirects its velocity; the pair's own OnTriggerExit
 * later sets it back to Free. A gate whose reference was empty in Awake stays inert for good.
 */
#include "objects/TransGate.h"

#include "foundation/Const.h"
#include "platform/log/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "foundation/CommonFunction.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(TransGate);

void TransGate::Deserialize(engine::FieldReader& r) {
    LevelObject::Deserialize(r);
    r.ComponentRef("RelativeGate", RelativeGate);
    r.Field("Direction", Direction);
}

void TransGate::Awake() {
    LevelObject::Awake();
    if (!RelativeGate) {
        _invalid = true;
        engine::Log::Warning("This transGate will not work because of the relativeGate is null");
    }
}

void TransGate::OnTriggerEnter(engine::Collider* other) {
    if (_invalid || _workState == EWorkState::Transting || !other) return;
    engine::SceneObject* ball = other->GetGameObject();
    if (!ball->CompareTag(Const::Tags::Player)) return;
    TransGate* pair = RelativeGate.Get();
    if (!pair) return;
    // Marked before the ball moves, so its entry at the pair returns early. This gate's own state
    // stays Free.
    pair->SetState(EWorkState::Transting);
    CommonFunction::ClearTrailEffect(ball->GetTransform());

    engine::RigidBody* rb = other->AttachedRigidBody();
    engine::Transform* bt = rb ? rb->GetGameObject()->GetTransform() : ball->GetTransform();
    engine::Vector3 there = pair->GetTransform()->Position();
    engine::Vector3 here = GetTransform()->Position();
    // Only the height offset carries over: a ball at y 1.5 in a gate at y 1 reaches a pair at y 4
    // at y 4.5, centred in x and z.
    engine::Vector3 to{there.x, there.y + (bt->Position().y - here.y), there.z};
    if (rb) {
        float speed = rb->Velocity().Magnitude();
        rb->SetPosition(to);
        rb->SetVelocity(pair->Direction.Normalized() * speed);
    } else {
        bt->SetPosition(to);
    }
}


void TransGate::OnTriggerExit(engine::Collider* /*other*/) {
    if (!_invalid && _workState == EWorkState::Transting) _workState = EWorkState::Free;
}

void TransGate::CheckLevel(std::vector<std::string>& problems) const {
    if (!RelativeGate)
        problems.push_back("RelativeGate: gate has no pair");
    else if (RelativeGate.Get() == this)
        problems.push_back("RelativeGate: gate is paired with itself");
    // Squared length, so this catches vectors shorter than 1e-4, too short to give a heading.
    if (Direction.SqrMagnitude() < 1e-8f) problems.push_back("Direction: must not be zero");
}

}  // namespace GameLogic
