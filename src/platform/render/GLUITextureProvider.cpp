/*
 * Supplies ImGui with texture handles, both for images found by name and for textures the scene
 * renderer manages. A named image is read from its PNG on first request, flipped, uploaded and
 * kept in _entries until the destructor, so later requests are only a map lookup. Runtime textures
 * bypass that cache and are not deleted here. First requests and the destructor call OpenGL, so
 * both need the context current.
 */
#include "detail/render/GLUITextureProvider.h"

#include <GL/glew.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"

namespace engine {

GLUITextureProvider::~GLUITextureProvider() {
    for (auto& [name, e] : _entries)
        if (e.texture) glDeleteTextures(1, &e.texture);
}

GLUITextureProvider::Entry GLUITextureProvider::Load(const std::string& name) const {
    Entry e;
    if (!Resources::IsSafeName(name)) return e;
    auto path = Resources::Resolve(name, {".png"});
    if (!path) return e;
    std::string error;
    auto tex = Texture::LoadFile(path->string(), &error);
    if (!tex || tex->Pixels().empty()) return e;
    e.width = tex->Width();
    e.height = tex->Height();
    // Texture keeps rows bottom to top; ImGui samples v = 0 at the top of a quad.
    const auto& src = tex->Pixels();
    size_t row = static_cast<size_t>(e.width) * 4;
    std::vector<uint8_t> flipped(src.size());
    for (int y = 0; y < e.height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row,
                    src.data() + static_cast<size_t>(e.height - 1 - y) * row, row);

    // The caller's 2D binding is saved here and put back at the end, so a first request in the
    // middle of other drawing does not disturb it.
    GLint previous = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
    glGenTextures(1, &e.texture);
    glBindTexture(GL_TEXTURE_2D, e.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, e.width, e.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    return e;
}

ImTextureID GLUITextureProvider::Get(const std::string& name, int* width, int* height) {
    auto it = _entries.find(name);
    // A failed load is cached as well: a missing file is tried once, not on every call, and is not
    // picked up if it appears later.
    if (it == _entries.end()) it = _entries.emplace(name, Load(name)).first;
    const Entry& e = it->second;
    // On failure width and height keep whatever the caller had in them.
    if (!e.texture) return nullptr;
    if (width) *width = e.width;
    if (height) *height = e.height;
    return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(e.texture));
}

}  // namespace engine

namespace engine {

ImTextureID GLUITextureProvider::GetRuntime(const std::shared_ptr<engine::Texture>& texture) {
    Renderer* r = Renderer::Current();
    return r && texture ? r->NativeTexture(texture) : nullptr;
}

}  // namespace engine
