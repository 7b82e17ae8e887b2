#pragma once
#include <memory>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
}

namespace GameLogic {

// A short burst for pooled effects: every time the object is taken out of its pool (enabled) it
// grows from `startScale` to `endScale` over `duration` seconds with an out-quad ease while its
// renderers fade from `color` to transparent, and optionally turns about y. Scene data.
class EffectBurst : public engine::Behaviour {
public:
    float duration = 0.5f;
    float startScale = 0.2f;
    float endScale = 1.5f;
    float spin = 0.0f;  // degrees per second about y
    engine::Color color{1, 1, 1, 1};

    void Deserialize(engine::FieldReader& r) override;
    void OnEnable() override;
    void Update() override;

private:
    void Apply(float t);
    float _elapsed = 0.0f;
    std::vector<std::shared_ptr<engine::Material>> _materials;
};

}  // namespace GameLogic
