#pragma once
#include <memory>
#include <string>

#include <imgui.h>

namespace engine {
class Texture;
}

namespace engine::ui {

// Supplies textures for sprites and raw images by resource name. The renderer implements it over
// its own texture cache (GL textures whose ImTextureID the ImGui backend understands); tests use
// a fake. Textures are expected with their first row at the top, as image files store them.
class UITextureProvider {
public:
    virtual ~UITextureProvider() = default;
    // The texture for `resourceName` and its size in pixels, or null when there is none. Called
    // every frame for every visible sprite, so implementations cache; must not log (UISystem
    // reports a missing texture once).
    virtual ImTextureID Get(const std::string& resourceName, int* width, int* height) = 0;
    // The handle of a texture made at run time (a render texture a camera draws into), or null
    // when this provider cannot show it. Render textures keep their first row at the bottom.
    virtual ImTextureID GetRuntime(const std::shared_ptr<engine::Texture>& texture) {
        (void)texture;
        return nullptr;
    }
};

}  // namespace engine::ui
