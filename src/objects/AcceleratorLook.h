#pragma once
#include <memory>
#include <vector>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
class Transform;
}  // namespace engine

namespace GameLogic {

class Accelerator;

// The look of an accelerator, on its arrow child (the object its boost pulse punches): chevrons
// that run across the pad in the direction of the accelerator's world `Force`, fading in at the
// back edge and out at the front, faster and brighter while a ball is being pushed. The arrow is
// turned to the force whatever the pad's rotation; the run spans the pad (the "Plate" child's
// extent) along that direction. Driven by the game clock.
class AcceleratorLook : public engine::Behaviour {
public:
    static constexpr float Spacing = 0.75f;     // between chevrons, pad units
    static constexpr float IdleSpeed = 1.4f;    // pad units per second
    static constexpr float BoostSpeed = 4.0f;

    void Awake() override;
    void Update() override;

    // Unit direction of the run in the pad's local frame (horizontal; +z when the force is zero or
    // vertical), and the half length of the run.
    engine::Vector3 RunDirection() const { return _dir; }
    float HalfRun() const { return _half; }
    size_t ChevronCount() const { return _chevrons.size(); }
    // Offset of chevron `i` along the run now, in [-HalfRun, HalfRun].
    float ChevronOffset(size_t i) const;

private:
    void Animate(float dt);

    engine::Ref<Accelerator> _accelerator;
    engine::Vector3 _dir{0, 0, 1};
    float _half = 1.0f;
    float _travel = 0.0f;
    float _speed = IdleSpeed;
    std::vector<engine::Transform*> _chevrons;
    std::vector<std::shared_ptr<engine::Material>> _mats;
};

}  // namespace GameLogic
