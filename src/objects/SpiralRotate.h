#pragma once
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

namespace engine {
class SceneObject;
class Transform;
}  // namespace engine

namespace GameLogic {

class Whirlpool;

// One body swallowed by a whirlpool: each physics step it turns `angle` degrees about the vertical
// through the centre while its distance from the centre and its scale shrink linearly from their
// starting values to zero, reaching zero after 1 / speed seconds (after an optional delay).
// Stepped by its whirlpool.
class SpiralRotate {
public:
    explicit SpiralRotate(Whirlpool* pool);

    bool IsCompleted = false;
    engine::Delegate<void()> onComplete;

    // Starts the spiral of `surround` about `center`; `angle` degrees per step, `speed` fraction
    // of the spiral per second, `action` run when it ends normally, `delay` seconds first.
    void DoSpiralRotate(engine::Transform* center, engine::Transform* surround, float angle, float speed,
                        engine::Delegate<void()> action, float delay);
    // Ends it now: not started, completed, references dropped; `onComplete` does not run.
    void Stop();
    // One physics step of `dt` seconds. Ends quietly when the body or the centre is gone.
    void Step(float dt);

    bool IsStarted() const { return isStart; }
    float Value() const { return _value; }
    engine::SceneObject* Surround() const { return _surround.Get(); }
    Whirlpool* Pool() const { return _pool; }

private:
    float _distance = 0.0f;
    float _speed = 1.0f;
    float _angle = 10.0f;
    engine::Vector3 _scale = engine::Vector3::One();
    engine::Ref<engine::SceneObject> _center;
    engine::Ref<engine::SceneObject> _surround;
    float _value = 1.0f;
    bool isStart = false;
    float _delayTime = 0.0f;
    float _delayCur = 0.0f;
    Whirlpool* _pool;
};

}  // namespace GameLogic
