#pragma once
#include "foundation/Scheduler.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class RigidBody;
}

namespace GameLogic {

class ControlPlayer;
class LevelManager;

// The drag schedule of a shot body: every shot sets its drag to OriDrag and raises it to Drag
// Timer seconds later; every new ball sets OriDrag and cancels a pending raise.
//
// Prefab fields: "Timer" (4 s), "OriDrag" (0.1), "Drag" (1).
class SpeedCont : public engine::Behaviour {
public:
    float Timer = 4.0f;
    float OriDrag = 0.1f;
    float Drag = 1.0f;

    void Deserialize(engine::FieldReader& r) override;
    void Start() override;
    void OnDestroy() override;

    void StartTimer();
    void SetOriginal();
    void Reduce();

private:
    void SetDrag(float drag);

    // Lambdas holding a handle, so that a pending timer outliving the body does nothing; kept for
    // removal.
    Scheduler::OnScheduler _reduceCallback;
    // The event owners subscribed to at start, unsubscribed at destruction.
    engine::Ref<ControlPlayer> _controlPlayer;
    engine::Ref<LevelManager> _levelManager;
};

}  // namespace GameLogic
