#pragma once
#include <memory>
#include <string>
#include <vector>

#include "level/ILevelCheckable.h"
#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"

namespace GameLogic {

class LevelManager;
struct Theme;

// On a level root: the level's look. When the level is instantiated, the theme's floor material goes
// on the renderers of the objects tagged "LevelFloor" and its wall material on every normal wall;
// while the level is the level manager's current level, the theme's backdrop, fog and light are on
// (ThemeManager). A theme that is missing or malformed leaves the default look (the prefabs' and
// the scene's own) and logs one error when the level is built in a game; the level checker
// reports it as a problem of this field. Visual only: no collider, body or physics value changes.
//
// Prefab field: "Theme" (theme resource name, e.g. "Themes/Meadow").
class LevelTheme : public engine::Behaviour, public ILevelCheckable {
public:
    std::string ThemeName;

    void Deserialize(engine::FieldReader& r) override;
    void Awake() override;
    void LateUpdate() override;
    void CheckLevel(std::vector<std::string>& problems) const override;

    // The theme in use; null when the level shows the default look.
    const std::shared_ptr<const Theme>& GetTheme() const { return _theme; }

private:
    std::shared_ptr<const Theme> _theme;
    engine::Ref<LevelManager> _levelManager;
};

}  // namespace GameLogic
