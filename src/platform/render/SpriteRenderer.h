#pragma once
#include <memory>
#include <string>

#include "platform/math/Vector2.h"
#include "platform/render/BaseRenderer.h"
#include "platform/render/Texture.h"

namespace engine {

// A textured quad in the object's xy plane, facing -z (towards a camera with the same rotation),
// `size` world units before the object's scale. With `billboard` it always faces the camera.
// Sprites with the same texture share one material and batch.
//
// Prefab fields: "sprite" (texture resource), "color" (tint, white), "size" ([w,h], [1,1]),
// "billboard" (false), and the BaseRenderer fields (shader Sprite by default).
class SpriteRenderer : public BaseRenderer {
public:
    SpriteRenderer() { SetCastShadows(false); }
    void Deserialize(FieldReader& reader) override;

    const std::shared_ptr<Texture>& Sprite() const { return _sprite; }
    void SetSprite(std::shared_ptr<Texture> t);
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    Vector2 Size() const { return _size; }
    void SetSize(Vector2 s) { _size = s; }
    bool Billboard() const { return _billboard; }
    void SetBillboard(bool b) { _billboard = b; }

    void Collect(RenderContext& ctx) override;

protected:
    EShaderKind DefaultShader() const override { return EShaderKind::Sprite; }

private:
    std::shared_ptr<Texture> _sprite;
    Color _color = Color::White();
    Vector2 _size{1, 1};
    bool _billboard = false;
};

}  // namespace engine
