#pragma once
#include <memory>

#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace GameLogic {

class Whirlpool;

// The look of a whirlpool, on a child at its centre (in the whirlpool's own units, so it grows with
// the pool a level scales): spiral arms in blues turning inwards, a dark eye and a foam rim. It
// turns the way swallowed bodies circle and three times as fast while it is swallowing something.
// Driven by the game clock.
class WhirlpoolLook : public engine::Behaviour {
public:
    static constexpr float IdleDegreesPerSecond = 150.0f;
    static constexpr float BusyDegreesPerSecond = 450.0f;
    static constexpr float PoolRadius = 1.2f;  // the trigger's radius in the pool's units

    void Awake() override;
    void Update() override;

    engine::Transform* Spiral() const { return _spiral; }
    float DegreesPerSecond() const { return _rate; }

private:
    engine::Ref<Whirlpool> _pool;
    engine::Transform* _spiral = nullptr;
    float _rate = IdleDegreesPerSecond;
    float _angle = 0.0f;
};

}  // namespace GameLogic
