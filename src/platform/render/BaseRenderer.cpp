/*
 * Settles which material a renderer draws with and packs it, with a mesh and a matrix, into draw
 * items. Deserialize picks the starting material from the prefab fields; the setters and
 * Material() then replace the single pointer _shared, while _ownsInstance tells whether it counts
 * as this renderer's own copy.
 */
#include "platform/render/BaseRenderer.h"

#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"

namespace engine {

// Recurses up to the root with the parent on the left: local x = 1 under an unrotated parent at
// the origin with scale 2 ends at world x = 2.
Matrix4x4 LocalToWorldMatrix(const Transform* t) {
    Matrix4x4 local = Matrix4x4::TRS(t->LocalPosition(), t->LocalRotation(), t->LocalScale());
    return t->Parent() ? LocalToWorldMatrix(t->Parent()) * local : local;
}

void BaseRenderer::Deserialize(FieldReader& r) {
    Component::Deserialize(r);
    r.Field("castShadows", _castShadows);
    r.Field("receiveShadows", _receiveShadows);
    std::shared_ptr<engine::Material> loaded;
    if (r.Has("material")) {
        std::string name;
        r.Field("material", name);
        loaded = Material::Load(name);
        if (!loaded) r.Report("material", "cannot load material \"" + name + "\"");
    }
    bool look = r.Has("shader") || r.Has("color") || r.Has("texture");
    if (!look) {
        if (loaded) SetSharedMaterial(loaded);
        return;
    }
    EShaderKind shader = loaded ? loaded->GetShader() : DefaultShader();
    if (r.Has("shader")) {
        std::string s;
        r.Field("shader", s);
        if (auto k = Shader::Parse(s)) shader = *k;
        else r.Report("shader", "unknown shader \"" + s + "\" (Lit, Unlit, Sprite, Line, Text, ShadowCaster, Fog, Blit)");
    }
    Color color = loaded ? loaded->GetColor() : Color::White();
    r.Field("color", color);
    std::string texture;
    r.Field("texture", texture);
    // The loaded material may have other users, so the overrides go onto a clone.
    if (loaded) {
        auto m = loaded->Clone();
        if (m->GetShader() != shader) m->SetShader(shader);
        m->SetColor(color);
        if (!texture.empty()) m->SetMainTexture(Texture::Load(texture));
        SetSharedMaterial(m);
    } else {
        SetSharedMaterial(Material::SharedFor(shader, color, texture));
    }
}

void BaseRenderer::SetSharedMaterial(std::shared_ptr<engine::Material> m) {
    _shared = std::move(m);
    _ownsInstance = false;
}

// The flag makes later calls return the same copy instead of cloning again.
std::shared_ptr<engine::Material> BaseRenderer::Material() {
    if (!_ownsInstance) {
        _shared = _shared ? _shared->Clone() : std::make_shared<engine::Material>(DefaultShader());
        _ownsInstance = true;
    }
    return _shared;
}

void BaseRenderer::SetMaterial(std::shared_ptr<engine::Material> m) {
    _shared = std::move(m);
    // Null leaves the flag false, so the next Material() call builds a default instead of
    // returning null.
    _ownsInstance = _shared != nullptr;
}

const engine::Material* BaseRenderer::DrawMaterial() {
    // The flag stays false for this default, so Material() still clones it before handing it out.
    if (!_shared) _shared = Material::SharedFor(DefaultShader(), Color::White(), "");
    return _shared.get();
}

DrawItem BaseRenderer::MakeItem(std::shared_ptr<const Mesh> mesh, const Matrix4x4& model, const RenderContext& ctx) {
    DrawItem item;
    item.mesh = std::move(mesh);
    item.material = DrawMaterial();
    item.model = model;
    item.receiveShadows = _receiveShadows;
    // The last column holds the translation, so the distance is measured from the model's origin,
    // not its bounds.
    Vector3 p{model.At(0, 3), model.At(1, 3), model.At(2, 3)};
    item.sortDistance = Vector3::Distance(p, ctx.cameraPosition);
    return item;
}

}  // namespace engine
