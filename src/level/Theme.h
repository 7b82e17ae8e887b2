#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "platform/math/Color.h"
#include "platform/math/Vector3.h"

namespace engine {
class Material;
}

namespace GameLogic {

// The look of a group of levels, read from a theme document ("Themes/<Name>", a JSON file under the
// data root; format in docs/levels.md):
//   floor, wall   materials (the material resource fields) for the table and the normal walls
//   backdrop      {"top": colour, "bottom": colour}: the camera's background gradient
//   fog           the distance fog's colour (the far end of the table fades into it)
//   light         {"rotation": [pitch, yaw, roll] degrees, "color", "intensity" (0..4), "ambient"}
// Every field is required. Purely visual: nothing in a theme reaches physics.
struct Theme {
    std::string name;
    std::shared_ptr<engine::Material> floor;
    std::shared_ptr<engine::Material> wall;
    engine::Color backdropTop;
    engine::Color backdropBottom;
    engine::Color fog;
    engine::Vector3 lightRotation;
    engine::Color lightColor;
    float lightIntensity = 1.0f;
    engine::Color ambient;

    // The theme resource `name`, parsed once per resolved file and shared. Null when it is missing
    // or malformed, with `error` set to "FILE: field: problem" (the file as found under the data
    // root, or the resource name when there is none). Logs nothing: callers decide.
    static std::shared_ptr<const Theme> Load(std::string_view name, std::string* error);
};

}  // namespace GameLogic
