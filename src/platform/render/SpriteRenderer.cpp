/*
 * Draws a texture as a unit quad scaled to the sprite's size. Sprites without a material of their
 * own share one per texture, and together with the common quad and per-instance tint this lets the
 * renderer batch them.
 */
#include "platform/render/SpriteRenderer.h"

#include <map>

#include "platform/render/Mesh.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SpriteRenderer);

namespace {
// One sprite material per texture, while some renderer uses it.
std::shared_ptr<Material> SpriteMaterialFor(const std::shared_ptr<Texture>& t) {
    // Weak pointers let a material die with its last user; an expired entry is replaced on the
    // next request. Sprites without a texture share key 0.
    static std::map<uint64_t, std::weak_ptr<Material>> cache;
    uint64_t key = t ? t->Id() : 0;
    if (auto it = cache.find(key); it != cache.end())
        if (auto m = it->second.lock()) return m;
    auto m = std::make_shared<Material>(EShaderKind::Sprite);
    if (t) m->SetMainTexture(t);
    m->SetName("Sprite " + (t ? t->Name() : std::string("white")));
    cache[key] = m;
    return m;
}
}  // namespace

void SpriteRenderer::Deserialize(FieldReader& r) {
    // "color" is the sprite's tint here, not a material colour.
    Component::Deserialize(r);
    bool cast = CastShadows(), receive = ReceiveShadows();
    r.Field("castShadows", cast);
    r.Field("receiveShadows", receive);
    SetCastShadows(cast);
    SetReceiveShadows(receive);
    // The material must be read before the sprite, because the sprite branch checks whether one is
    // set.
    if (r.Has("material")) {
        std::string name;
        r.Field("material", name);
        if (auto m = Material::Load(name)) SetSharedMaterial(m);
        else r.Report("material", "cannot load material \"" + name + "\"");
    }
    if (r.Has("sprite")) {
        std::string name;
        r.Field("sprite", name);
        auto t = Texture::Load(name);
        // SetSprite would replace the material already set, so in that case only the texture is
        // recorded.
        if (!t) r.Report("sprite", "cannot load texture \"" + name + "\"");
        else if (SharedMaterial()) _sprite = t;
        else SetSprite(t);
    }
    r.Field("color", _color);
    r.Field("size", _size);
    r.Field("billboard", _billboard);
}

void SpriteRenderer::SetSprite(std::shared_ptr<Texture> t) {
    _sprite = std::move(t);
    SetSharedMaterial(SpriteMaterialFor(_sprite));
}

void SpriteRenderer::Collect(RenderContext& ctx) {
    static const std::shared_ptr<Mesh> quad = Mesh::Builtin("quad");
    // Covers a renderer that was given neither sprite nor material: it gets the untextured sprite
    // material on first collection.
    if (!SharedMaterial()) SetSharedMaterial(SpriteMaterialFor(_sprite));
    const Transform* t = GetTransform();
    Quaternion rot = _billboard ? ctx.cameraRotation : t->Rotation();
    // Size multiplies the world scale: size 2 by 3 under a scale of 0.5 gives 1 by 1.5.
    Vector3 scale = Vector3::Scale(t->LossyScale(), {_size.x, _size.y, 1.0f});
    DrawItem item = MakeItem(quad, Matrix4x4::TRS(t->Position(), rot, scale), ctx);
    // The colour travels with the item and not in the shared material, so differently tinted
    // sprites can still join one batch.
    item.tint = _color;
    ctx.Add(std::move(item));
}

}  // namespace engine
