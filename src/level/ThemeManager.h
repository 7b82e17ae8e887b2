#pragma once
#include <memory>
#include <optional>

#include "foundation/MonoSingleton.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"

namespace GameLogic {

struct Theme;

// Puts a theme's surroundings on the scene: the main camera's backdrop gradient, the fog colour of
// its FogCam, and the scene light's direction, colour, intensity and ambient. The scene's own
// values (as authored in the scene data) are kept at the first change and are the default look,
// put back by Apply(nullptr). Visual only.
class ThemeManager : public MonoSingleton<ThemeManager> {
public:
    // `theme` null: the default look. Applying the theme that is already on is a no-op.
    void Apply(const std::shared_ptr<const Theme>& theme);
    // The theme now on (null: the default look).
    const std::shared_ptr<const Theme>& Current() const { return _current; }

private:
    struct Look {
        engine::Color top, bottom, fog;
        engine::Quaternion lightRotation;
        engine::Color lightColor, ambient;
        float intensity = 1.0f;
    };
    std::optional<Look> _defaults;
    std::shared_ptr<const Theme> _current;
    bool _applied = false;
};

}  // namespace GameLogic
