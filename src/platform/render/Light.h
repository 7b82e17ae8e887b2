#pragma once
#include "platform/math/Color.h"
#include "platform/render/RenderTypes.h"
#include "platform/scene/Component.h"

namespace engine {

// The directional light: shines along its transform's forward. The first enabled one in the
// scene lights every Lit material; without one a soft default light is used. A light given to a
// camera as its own (Camera::SetLight) lights only that camera and is skipped by the others.
// Prefab fields: "color", "intensity" (1), "ambient" (colour added everywhere).
class Light : public Component {
public:
    void Deserialize(FieldReader& reader) override;

    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float Intensity() const { return _intensity; }
    void SetIntensity(float i) { _intensity = i; }
    Color Ambient() const { return _ambient; }
    void SetAmbient(Color c) { _ambient = c; }

    LightState State() const;

private:
    Color _color{1.0f, 0.97f, 0.92f, 1.0f};
    float _intensity = 1.0f;
    Color _ambient{0.45f, 0.47f, 0.52f, 1.0f};
};

}  // namespace engine
