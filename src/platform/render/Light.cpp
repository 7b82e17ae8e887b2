/*
 * Fills a light's colour, intensity and ambient from prefab fields, and on request packs them with
 * the transform's current forward, normalised to unit length, into a LightState.
 */
#include "platform/render/Light.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(Light);

void Light::Deserialize(FieldReader& r) {
    Component::Deserialize(r);
    r.Field("color", _color);
    r.Field("intensity", _intensity);
    r.Field("ambient", _ambient);
}

LightState Light::State() const {
    LightState s;
    s.direction = GetTransform()->Forward().Normalized();
    s.color = _color;
    s.intensity = _intensity;
    s.ambient = _ambient;
    return s;
}

}  // namespace engine
