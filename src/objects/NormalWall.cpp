/*
 * Damps a ball's rebound by replacing its velocity as it leaves the wall.
 */
#include "objects/NormalWall.h"

#include "foundation/Const.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(NormalWall);

void NormalWall::Deserialize(engine::FieldReader& r) {
    LevelObject::Deserialize(r);
    r.Field("Bounce", Bounce);
}

void NormalWall::OnCollisionExit(const engine::Collision& c) {
    if (!c.gameObject || !c.rigidbody || !c.gameObject->CompareTag(Const::Tags::Player)) return;
    engine::Vector3 v = c.otherVelocity;
    // With Bounce at 0.6, an otherVelocity of (5, 1, -2) becomes (3, 0, -1.2), which keeps the
    // ball from hopping.
    c.rigidbody->SetVelocity({v.x * Bounce, 0.0f, v.z * Bounce});
}

}  // namespace GameLogic
