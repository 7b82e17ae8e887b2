#include "ball/ControllBall.h"

#include "platform/physics/RigidBody.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(ControllBall);

engine::RigidBody* ControllBall::Rigidbody() {
    if (!rigidBody) rigidBody = GetGameObject()->GetComponent<engine::RigidBody>();
    return rigidBody.Get();
}

void ControllBall::Update() {
    // A copy: the hook may clear itself (the menu does when it starts the game).
    if (auto hook = OnPreUpdate) hook();
}

}  // namespace GameLogic
