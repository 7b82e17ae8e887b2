/*
 * Turns a string into a mesh of glyph quads and submits it as one tinted draw item. Loading
 * fields, or setting text, size or anchor, only marks the mesh dirty; the next Collect or
 * BuiltMesh rebuilds it, so several changes cost one rebuild. Colour and billboarding are applied
 * per draw and need no rebuild.
 */
#include "platform/render/TextMesh.h"

#include <array>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TextMesh);

namespace {
// The index here is cast to ETextAnchor in Deserialize, so the order must match the enum:
// "MiddleCenter" gives 4.
constexpr std::array<const char*, 9> kAnchors{"UpperLeft",  "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                              "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// Shared by text that has no material of its own, so a text's colour travels in its draw item's
// tint instead.
std::shared_ptr<Material> TextMaterial() {
    static std::shared_ptr<Material> m;
    if (!m) {
        m = std::make_shared<Material>(EShaderKind::Text);
        if (auto f = Font::Default()) m->SetMainTexture(f->Atlas());
        m->SetName("Text");
    }
    return m;
}
}  // namespace

void TextMesh::Deserialize(FieldReader& r) {
    Component::Deserialize(r);
    bool cast = CastShadows();
    r.Field("castShadows", cast);
    SetCastShadows(cast);
    r.Field("text", _text);
    r.Field("color", _color);
    r.Field("characterSize", _characterSize);
    r.Field("billboard", _billboard);
    if (r.Has("anchor")) {
        std::string s;
        r.Field("anchor", s);
        bool found = false;
        for (size_t i = 0; i < kAnchors.size(); ++i)
            if (s == kAnchors[i]) {
                _anchor = static_cast<ETextAnchor>(i);
                found = true;
            }
        if (!found) r.Report("anchor", "expected one of UpperLeft ... LowerRight");
    }
    _dirty = true;
}

void TextMesh::SetText(std::string t) {
    if (t == _text) return;
    _text = std::move(t);
    _dirty = true;
}

void TextMesh::SetCharacterSize(float s) {
    _characterSize = s;
    _dirty = true;
}

void TextMesh::SetAnchor(ETextAnchor a) {
    _anchor = a;
    _dirty = true;
}

void TextMesh::Rebuild() {
    _dirty = false;
    auto font = Font::Default();
    if (!font) {
        _mesh->Clear();
        return;
    }
    font->BuildTextMesh(*_mesh, _text, _characterSize, _anchor);
}

const Mesh& TextMesh::BuiltMesh() {
    if (_dirty) Rebuild();
    return *_mesh;
}

void TextMesh::Collect(RenderContext& ctx) {
    if (_dirty) Rebuild();
    // A mesh without triangles, such as one cleared for want of a font, adds no item.
    if (_mesh->TriangleCount() == 0) return;
    if (!SharedMaterial()) SetSharedMaterial(TextMaterial());
    const Transform* t = GetTransform();
    // A billboard ignores the object's rotation but keeps its position and scale.
    Quaternion rot = _billboard ? ctx.cameraRotation : t->Rotation();
    DrawItem item = MakeItem(_mesh, Matrix4x4::TRS(t->Position(), rot, t->LossyScale()), ctx);
    item.tint = _color;
    ctx.Add(std::move(item));
}

}  // namespace engine
