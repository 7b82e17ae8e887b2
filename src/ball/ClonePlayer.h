#pragma once
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class RigidBody;
class SceneObject;
}  // namespace engine

namespace GameLogic {

// A clone ball of the multi-ball skill (pooled copies of a template tagged "Player"). It is pushed
// once and gives the same collision feedback as the player's ball; it has no speed cap, no timers
// and no rest detection.
//
// Prefab fields: "SkinRoot" (object path: where the clone's skin model goes).
class ClonePlayer : public engine::Behaviour {
public:
    engine::Ref<engine::SceneObject> SkinRoot;

    void Deserialize(engine::FieldReader& r) override;
    void OnCollisionEnter(const engine::Collision& c) override;

    // Applies `force` to its body as an impulse.
    void AddForce(engine::Vector3 force);
    engine::RigidBody* Rigidbody();

private:
    engine::Ref<engine::RigidBody> _rigidBody;
};

}  // namespace GameLogic
