#pragma once
#include <memory>
#include <string>

#include "platform/render/BaseRenderer.h"
#include "platform/render/Font.h"
#include "platform/render/Mesh.h"

namespace engine {

// Text in the world: glyph quads in the object's xy plane (facing -z), `characterSize` world
// units per line before the object's scale. With `billboard` (the default) it faces the camera.
//
// Prefab fields: "text", "color" (white), "characterSize" (0.5), "anchor" ("MiddleCenter";
// any of UpperLeft ... LowerRight), "billboard" (true), and the BaseRenderer fields (shader Text).
class TextMesh : public BaseRenderer {
public:
    TextMesh() { SetCastShadows(false); }
    void Deserialize(FieldReader& reader) override;

    const std::string& Text() const { return _text; }
    void SetText(std::string t);
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    float CharacterSize() const { return _characterSize; }
    void SetCharacterSize(float s);
    ETextAnchor Anchor() const { return _anchor; }
    void SetAnchor(ETextAnchor a);
    bool Billboard() const { return _billboard; }
    void SetBillboard(bool b) { _billboard = b; }

    void Collect(RenderContext& ctx) override;
    // Glyph quads of the current text (rebuilt lazily).
    const Mesh& BuiltMesh();

protected:
    EShaderKind DefaultShader() const override { return EShaderKind::Text; }

private:
    void Rebuild();
    std::string _text;
    Color _color = Color::White();
    float _characterSize = 0.5f;
    ETextAnchor _anchor = ETextAnchor::MiddleCenter;
    bool _billboard = true;
    bool _dirty = true;
    std::shared_ptr<Mesh> _mesh = std::make_shared<Mesh>();
};

}  // namespace engine
