/*
 * Switches the scene between themed looks and its own. Apply finds the main camera, its fog
 * component and the scene light anew at each change, stores their values the first time it gets
 * past the no-change test, and then writes either the theme's values or the stored ones. Parts
 * that are not found are skipped.
 */
#include "level/ThemeManager.h"

#include <algorithm>
#include <vector>

#include "effects/FogCam.h"
#include "level/Theme.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(ThemeManager);

namespace {

// The light that lights the table: the first enabled one that is no camera's own (as the renderer
// chooses it).
engine::Light* SceneLight(engine::Scene& scene) {
    std::vector<const engine::Light*> owned;
    for (engine::Camera* c : scene.ComponentsOfType<engine::Camera>())
        if (const engine::Light* l = c->OwnLight()) owned.push_back(l);
    for (engine::Light* l : scene.ComponentsOfType<engine::Light>())
        if (l->Enabled() && std::find(owned.begin(), owned.end(), l) == owned.end()) return l;
    return nullptr;
}

}  // namespace

void ThemeManager::Apply(const std::shared_ptr<const Theme>& theme) {
    // _current starts out null, so without _applied a first call with null would return here
    // before the defaults were stored.
    if (_applied && theme == _current) return;
    engine::Scene* scene = GetGameObject()->GetScene();
    engine::Camera* camera = engine::Camera::Main();
    engine::Light* light = scene ? SceneLight(*scene) : nullptr;
    FogCam* fog = camera ? camera->GetGameObject()->GetComponent<FogCam>() : nullptr;
    // This must come before the setters below and happen once; a later capture would take a
    // theme's values for the scene's own.
    if (!_defaults) {
        Look d;
        if (camera) {
            d.top = camera->BackgroundColor();
            d.bottom = camera->BackgroundBottomColor();
        }
        d.fog = fog ? fog->newColor : d.top;
        if (light) {
            d.lightRotation = light->GetTransform()->Rotation();
            d.lightColor = light->GetColor();
            d.ambient = light->Ambient();
            d.intensity = light->Intensity();
        }
        _defaults = d;
    }
    Look look = *_defaults;
    if (theme) {
        // Positional, so the order has to follow the fields of Look: top, bottom, fog, rotation,
        // light colour, ambient, intensity.
        look = {theme->backdropTop, theme->backdropBottom, theme->fog, engine::Quaternion::Euler(theme->lightRotation),
                theme->lightColor, theme->ambient, theme->lightIntensity};
    }
    if (camera) camera->SetBackgroundGradient(look.top, look.bottom);
    if (fog) fog->SetColor(look.fog);
    if (light) {
        light->GetTransform()->SetRotation(look.lightRotation);
        light->SetColor(look.lightColor);
        light->SetAmbient(look.ambient);
        light->SetIntensity(look.intensity);
    }
    // Holding the pointer keeps the theme alive, so the comparison at the top cannot match a new
    // theme at a reused address.
    _current = theme;
    _applied = true;
}

}  // namespace GameLogic
