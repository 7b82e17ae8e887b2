#pragma once
#include <memory>
#include <string>

#include "platform/ui/Graphic.h"

struct ImDrawList;

namespace engine {
class Texture;
}

namespace engine::ui {

// A texture drawn over the rect: either a resource by name (through the texture provider) or a
// texture set in code, such as a render texture. `uvRect` (x, y, width, height) picks the part of
// the texture shown, with (0, 0) at the bottom left of the image.
//
// Prefab fields: "texture", "color", "raycastTarget", "uvRect" ([x, y, w, h]).
class RawImage : public Graphic {
public:
    RawImage() = default;

    const std::string& Texture() const { return _texture; }
    // A texture resource by name; clears a texture set by SetTextureId.
    void SetTexture(std::string resourceName);
    // A texture made at run time (a render texture). `bottomRowFirst` is true for textures whose
    // first row is the bottom of the image, as GL render targets are.
    void SetTextureId(void* textureId, int width, int height, bool bottomRowFirst);
    void* TextureId() const { return _textureId; }
    // A texture of the engine made at run time, typically the RenderTexture a camera draws into:
    // resolved to the renderer's handle at every draw (through the UI system's texture provider),
    // so it may be set before the texture was first rendered. Clears the other two sources; null
    // clears it.
    void SetRenderTexture(std::shared_ptr<engine::Texture> texture);
    const std::shared_ptr<engine::Texture>& RenderTexture() const { return _runtime; }
    Rect UvRect() const { return _uvRect; }
    // {min = (x, y), max = (x + w, y + h)}.
    void SetUvRect(Rect r) { _uvRect = r; }

    void Draw(const UIDrawContext& ctx) override;
    void Deserialize(FieldReader& reader) override;

private:
    std::string _texture;
    std::shared_ptr<engine::Texture> _runtime;
    void* _textureId = nullptr;
    int _idWidth = 0;
    int _idHeight = 0;
    bool _bottomRowFirst = false;
    Rect _uvRect{{0.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace engine::ui
