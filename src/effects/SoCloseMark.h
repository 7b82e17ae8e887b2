#pragma once
#include <vector>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class BaseRenderer;
class TextMesh;
}  // namespace engine

// The brief "so close" mark of a near miss: pops up at its spot, its label drifting upwards,
// fades out over the last `fade` seconds of `lifetime` and then destroys its object. Every
// renderer below it gets its own material copy, so the fade touches no shared material.
//
// Prefab fields: "lifetime" (1.5 s), "fade" (0.5 s), "rise" (0.6 units the label climbs),
// "label" (object path of the part that rises; optional).
class SoCloseMark : public engine::Behaviour {
public:
    float lifetime = 1.5f;
    float fade = 0.5f;
    float rise = 0.6f;
    engine::Ref<engine::SceneObject> label;

    void Deserialize(engine::FieldReader& r) override;
    void Start() override;
    void Update() override;

    float Age() const { return _age; }

private:
    struct Part {
        engine::Ref<engine::BaseRenderer> renderer;
        engine::Color color;
    };
    std::vector<Part> _parts;
    engine::Vector3 _labelStart;
    float _age = 0.0f;
};
