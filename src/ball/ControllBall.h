#pragma once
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

    bool IsControl() const { return isControl; }
    void ReActiveControl() { isControl = false; }
    engine::RigidBody* Rigidbody();

private:
    engine::Ref<engine::RigidBody> rigidBody;
};

}  // namespace GameLogic
