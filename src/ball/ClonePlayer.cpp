/*
 * Gives a clone ball its push and hands its collisions to ControlPlayer's static feedback, which
 * needs no player instance.
 */
#include "ball/ClonePlayer.h"

#include "ball/ControlPlayer.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(ClonePlayer);

void ClonePlayer::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.ObjectRef("SkinRoot", SkinRoot);
}

engine::RigidBody* ClonePlayer::Rigidbody() {
    // Looked up on first use, so callers need not wait for any set-up step; without a body,
    // AddForce does nothing.
    if (!_rigidBody) _rigidBody = GetGameObject()->GetComponent<engine::RigidBody>();
    return _rigidBody.Get();
}

void ClonePlayer::AddForce(engine::Vector3 force) {
    if (engine::RigidBody* rb = Rigidbody()) rb->AddForce(force, engine::EForceMode::Impulse);
}

void ClonePlayer::OnCollisionEnter(const engine::Collision& c) { ControlPlayer::CollisionFeedback(c); }

}  // namespace GameLogic
