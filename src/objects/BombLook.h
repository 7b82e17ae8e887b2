#pragma once
#include <memory>

#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace GameLogic {

class Bomb;

// The look of a bomb, on a child of the bomb at its origin: a danger ring on the table whose outer
// edge lies at the blast's reach (`Bomb::Radius`, world units, whatever the bomb's scale), pulsing,
// with a ripple running out to it; and a flickering spark with a glow at the tip of the fuse (the
// child "Spark" of the bomb). Driven by the game clock, so it stands while the game is paused;
// the flicker is a fixed function of time, never the game's random. Goes with the bomb when it
// explodes (the bomb's object is deactivated).
class BombLook : public engine::Behaviour {
public:
    static constexpr float PulseHz = 1.2f;    // danger ring pulses per second
    static constexpr float RingWidth = 0.1f;   // the edge line, units
    static constexpr float TableLift = 0.03f;  // decals float this far over the table

    void Awake() override;
    void Update() override;

    // World radius of the ring's outer edge (the bomb's reach when it woke).
    float RingRadius() const { return _radius; }
    engine::Transform* Ring() const { return _edge; }
    // 0..1: the ring's pulse now.
    float Pulse() const { return _pulse; }

private:
    void Animate(float t);

    float _radius = 0.0f;
    float _pulse = 0.0f;
    float _glowScale = 1.0f;  // the bomb's scale: the glow is sized to its spark
    engine::Transform* _edge = nullptr;
    engine::Transform* _ripple = nullptr;
    engine::Transform* _spark = nullptr;
    engine::Transform* _halo = nullptr;
    engine::Transform* _haloOuter = nullptr;
    std::shared_ptr<engine::Material> _edgeMat, _fillMat, _rippleMat, _sparkMat, _haloMat, _haloOuterMat;
};

}  // namespace GameLogic
