#pragma once
#include <functional>

#include "platform/scene/Behaviour.h"

namespace engine {
class RigidBody;
}

namespace GameLogic {

class ControlPlayer;

// Turns a one-finger drag into a shot (on "/Player", next to ControlPlayer).
class ControllBall : public engine::Behaviour {
public:
    // The ball has been shot and not yet readied again.
    bool isControl = false;
    // Run at the start of every frame step of this component (the home menu's tap check); may
    // clear or replace itself while it runs.
    std::function<void()> OnPreUpdate;

    bool IsControl() const { return isControl; }
    void ReActiveControl() { isControl = false; }
    engine::RigidBody* Rigidbody();

    void Update() override;

private:
    engine::Ref<engine::RigidBody> rigidBody;
};

}  // namespace GameLogic
