#pragma once
#include "platform/scene/Behaviour.h"

namespace engine {
class RigidBody;
}

namespace GameLogic {

// Turns the ball's visible model (this object, a child of the ball body) as if it rolled the way
// the body moves: after every frame's updates it turns about v × down at 2 × |v| radians per second,
// the rolling rate of a ball of radius 0.5. With AutoRotate off the model keeps the world axes.
//
// Prefab fields: "AutoRotate" (true).
class RollTheBall : public engine::Behaviour {
public:
    bool AutoRotate = true;

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::RigidBody> rigidBody;
};

}  // namespace GameLogic
