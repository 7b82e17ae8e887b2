/*
 * Turns the model each frame from the velocity of the parent's rigid body, with no physics of its
 * own.
 */
#include "effects/RollTheBall.h"

#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(RollTheBall);

void RollTheBall::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("AutoRotate", AutoRotate);
}

void RollTheBall::Awake() {
    if (engine::Transform* parent = GetTransform()->Parent())
        rigidBody = parent->GetGameObject()->GetComponent<engine::RigidBody>();
}

void RollTheBall::LateUpdate() {
    engine::Transform* t = GetTransform();
    if (!AutoRotate) {
        // Written every frame, because the turning parent body would otherwise carry the model
        // along.
        t->SetRotation(engine::Quaternion::Identity());
        return;
    }
    engine::RigidBody* rb = rigidBody.Get();
    if (!rb) return;
    const engine::Vector3 v = rb->Velocity();
    const float s = v.Magnitude();
    if (s <= 0.0f) return;
    // For v = (0, 0, 3) this gives (3, 0, 0), so forward motion turns the model about x.
    const engine::Vector3 axis = engine::Vector3::Cross(v, {0.0f, -1.0f, 0.0f});
    // Straight up or down there is no rolling axis.
    if (axis.SqrMagnitude() < 1e-12f) return;
    // At 3 units per second and a frame of 0.02 seconds this is about 6.9 degrees.
    const float degrees = s * 57.29578f * 2.0f * Clock().DeltaTime();
    // Multiplying on the left applies the new turn about a world axis, on top of the rotation so
    // far.
    t->SetRotation(engine::Quaternion::AngleAxis(degrees, axis.Normalized()) * t->Rotation());
}

}  // namespace GameLogic
