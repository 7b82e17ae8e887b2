#include "objects/Accelerator.h"

#include "foundation/Const.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/tween/Tweener.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(Accelerator);

void Accelerator::Deserialize(engine::FieldReader& r) {
    LevelObject::Deserialize(r);
    r.Field("Force", Force);
}

void Accelerator::Awake() { LevelObject::Awake(); }

// The pulse's target is looked up once every piece has woken: the arrow's chevrons are made by its
// look when it wakes.
void Accelerator::Start() {
    engine::Transform* t = GetTransform();
    for (size_t i = 0; i < t->ChildCount() && !_anim; ++i) {
        engine::SceneObject* child = t->GetChild(i)->GetGameObject();
        if (child->GetComponentInChildren<engine::MeshRenderer>(true)) _anim = child;
    }
}

void Accelerator::OnTriggerEnter(engine::Collider* other) {
    if (!other || !other->GetGameObject()->CompareTag(Const::Tags::Player)) return;
    _forceTarget = other->AttachedRigidBody();
    PlayBoostEffect();
}

void Accelerator::OnTriggerStay(engine::Collider* /*other*/) {
    if (auto* rb = _forceTarget.Get()) rb->AddForce(Force, engine::EForceMode::Force);
}

void Accelerator::OnTriggerExit(engine::Collider* /*other*/) { _forceTarget.Reset(); }

void Accelerator::PlayBoostEffect() {
    auto* obj = _anim.Get();
    if (!obj) return;
    // A pulse already playing ends on its rest scale first, so pulses never add up.
    _pulse.Kill(true);
    _pulse = engine::Tweener::Default().DoPunchScale(obj->GetTransform(), engine::Vector3{0.25f, 0.0f, 0.25f},
                                                     PulseSeconds, 6, 0.5f);
}

}  // namespace GameLogic
