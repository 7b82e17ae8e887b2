#pragma once
#include <string>

#include "platform/ui/Graphic.h"

struct ImDrawList;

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
    Rect UvRect() const { return _uvRect; }
    // {min = (x, y), max = (x + w, y + h)}.
    void SetUvRect(Rect r) { _uvRect = r; }

    void Draw(const UIDrawContext& ctx) override;
    void Deserialize(FieldReader& reader) override;

private:
    std::string _texture;
    void* _textureId = nullptr;
    int _idWidth = 0;
    int _idHeight = 0;
    bool _bottomRowFirst = false;
    Rect _uvRect{{0.0f, 0.0f}, {1.0f, 1.0f}};
};

}  // namespace engine::ui
