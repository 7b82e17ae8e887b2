#pragma once
#include <map>
#include <string>

#include "platform/ui/UITextureProvider.h"

namespace engine {

// UI sprites as OpenGL textures, for ImGui's OpenGL3 backend (which draws an ImTextureID as a GL
// texture name). Images are read through Texture::LoadFile from the data root ("Image/UI/gear"
// finds Image/UI/gear.png), uploaded once with their first row at the top (ImGui's v = 0) and
// kept until the provider is destroyed. A name that cannot be loaded is remembered as missing
// and answered with null, without logging (UISystem reports it once).
//
// Needs the window's GL context current for every call, the destructor included.
class GLUITextureProvider : public ui::UITextureProvider {
public:
    GLUITextureProvider() = default;
    ~GLUITextureProvider() override;
    GLUITextureProvider(const GLUITextureProvider&) = delete;
    GLUITextureProvider& operator=(const GLUITextureProvider&) = delete;

    ImTextureID Get(const std::string& resourceName, int* width, int* height) override;
    // Through the current renderer's backend (Renderer::NativeTexture); null without a renderer.
    ImTextureID GetRuntime(const std::shared_ptr<engine::Texture>& texture) override;

private:
    struct Entry {
        unsigned texture = 0;  // 0: missing
        int width = 0;
        int height = 0;
    };
    Entry Load(const std::string& resourceName) const;
    std::map<std::string, Entry> _entries;
};

}  // namespace engine
