/*
 * Dresses a level in its theme: Awake loads the theme and puts its floor and wall materials on the
 * level's renderers once, and LateUpdate hands the theme to ThemeManager in each frame in which
 * this object is the current level's root. CheckLevel loads the theme by the same route and turns
 * a failure into a reported problem.
 */
#include "level/LevelTheme.h"

#include "level/LevelManager.h"
#include "level/Theme.h"
#include "level/ThemeManager.h"
#include "objects/NormalWall.h"
#include "platform/log/Log.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(LevelTheme);

void LevelTheme::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("Theme", ThemeName);
    if (ThemeName.empty()) r.Report("Theme", "expected a theme resource name (\"Themes/<Name>\")");
}

void LevelTheme::Awake() {
    // Set before the theme can fail, because LateUpdate needs it even when there is no theme.
    _levelManager = LevelManager::Instance();
    std::string error;
    _theme = Theme::Load(ThemeName, &error);
    if (!_theme) {
        // Only a game says so at run time; the level checker reports it through CheckLevel.
        if (_levelManager)
            engine::Log::Errorf("{}: theme \"{}\" not used, the level has the default look: {}", GetGameObject()->Name(),
                                ThemeName, error);
        return;
    }
    for (auto* r : GetGameObject()->GetComponentsInChildren<engine::MeshRenderer>(true)) {
        // Every renderer of a floor piece (the tag is on the piece's root, the mesh on a child).
        for (engine::Transform* t = r->GetTransform(); t; t = t->Parent()) {
            if (t->GetGameObject()->CompareTag("LevelFloor")) {
                r->SetSharedMaterial(_theme->floor);
                break;
            }
            // The climb ends at the level root, after its own tag has been tested, so objects
            // above the level play no part.
            if (t->GetGameObject() == GetGameObject()) break;
        }
    }
    for (auto* wall : GetGameObject()->GetComponentsInChildren<NormalWall>(true)) {
        engine::MeshRenderer* r = wall->Renderer.Get();
        if (!r) r = wall->GetGameObject()->GetComponentInChildren<engine::MeshRenderer>(true);
        if (!r) continue;
        r->SetSharedMaterial(_theme->wall);
        wall->Renderer = r;
        wall->InitColor = _theme->wall;
    }
}

void LevelTheme::LateUpdate() {
    LevelManager* lm = _levelManager.Get();
    if (!lm || lm->LevelRoot() != GetGameObject()) return;
    // A null theme is passed on too: it brings back the scene's default look, so a level without a
    // usable theme does not keep the one before it. Apply returns at once while the theme is
    // unchanged.
    if (ThemeManager* themes = ThemeManager::Instance()) themes->Apply(_theme);
}

void LevelTheme::CheckLevel(std::vector<std::string>& problems) const {
    std::string error;
    if (!Theme::Load(ThemeName, &error)) problems.push_back("LevelTheme.Theme: " + error);
}

}  // namespace GameLogic
