/*
 * Keeps a shadow picture up to date from LateUpdate, which makes sure that the caster material,
 * the hidden camera and its texture exist, in that order, before it uses them. The camera renders
 * only when a digest of its view and casters differs from that of the last picture. Receivers get
 * the result through global shader state instead of references, so OnDestroy has to take that
 * state down again.
 */
#include "effects/SimpleShadowMap.h"

#include <bit>

#include "foundation/Const.h"
#include "platform/render/BaseRenderer.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/PictureDigest.h"
#include "platform/render/Renderer.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"

ENGINE_REGISTER_COMPONENT(SimpleShadowMap);

namespace {
const char* const ReceiveShadow = "_ReceiveShadow";
}  // namespace

void SimpleShadowMap::Deserialize(engine::FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("shadowCasterMatPath", shadowCasterMatPath);
    if (r.Has("shadowCasterMat")) {
        std::string name;
        r.Field("shadowCasterMat", name);
        if (!name.empty()) {
            shadowCasterMat = engine::Material::Load(name);
            if (!shadowCasterMat) r.Report("shadowCasterMat", "no material \"" + name + "\"");
        }
    }
    r.Field("orthographicSize", orthographicSize);
    r.Field("nearClipPlane", nearClipPlane);
    r.Field("farClipPlane", farClipPlane);
    r.Field("intensity", intensity);
    if (r.Has("textureSize")) {
        // Read into a local, so a rejected value leaves the field unchanged. 1024 passes, while
        // 1000 is in range but has more than one bit set and is reported.
        int size = textureSize;
        r.Field("textureSize", size);
        if (size < 128 || size > 4096 || !std::has_single_bit(static_cast<unsigned>(size)))
            r.Report("textureSize", "must be a power of two from 128 to 4096");
        else
            textureSize = size;
    }
    r.ObjectRef("baseParent", baseParent);
}

uint32_t SimpleShadowMap::CasterMask() {
    return engine::Layers::GetMask(
        {Const::LayerName::Player, Const::LayerName::LevelTarget, Const::LayerName::LevelObj, "LevelObj_LineThrough"});
}

void SimpleShadowMap::Awake() {
    engine::Shader::DisableKeyword(ReceiveShadow);
    engine::Shader::SetGlobalFloat("_ShadowIntensity", intensity);
}

void SimpleShadowMap::CreateCamera() {
    // The main camera is only a condition here; nothing is copied from it. While it is absent,
    // LateUpdate tries again on each frame.
    if (_lightCamera || !engine::Camera::Main()) return;
    engine::SceneObject* obj = GetGameObject()->GetScene()->CreateObject("Shadow Camera");
    engine::Camera* cam = obj->AddComponent<engine::Camera>();
    cam->SetCullingMask(CasterMask());
    cam->SetClearFlags(engine::ECameraClear::SolidColor);
    cam->SetBackgroundColor(engine::Color::White());
    cam->SetOrthographic(true);
    // These three lens values are only initial: LateUpdate overwrites them from the fields before
    // the first render.
    cam->SetOrthographicSize(6.0f);
    cam->SetNearClipPlane(0.3f);
    cam->SetFarClipPlane(30.0f);
    // Renders only when asked, once per frame from LateUpdate.
    cam->SetEnabled(false);
    engine::Shader::EnableKeyword(ReceiveShadow);
    if (engine::SceneObject* parent = baseParent.Get()) obj->GetTransform()->SetParent(parent->GetTransform(), false);
    // Reset after parenting, so the camera takes on the position and facing of baseParent.
    obj->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    obj->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    _lightCamera = cam;
}

void SimpleShadowMap::CreateTexture() {
    engine::Camera* cam = _lightCamera.Get();
    // An existing target ends the call, so the texture is made once per camera.
    if (!cam || cam->TargetTexture()) return;
    // No depth buffer: the caster shader writes depth as colour, and one channel is all it needs.
    rt = std::make_shared<engine::RenderTexture>(textureSize, textureSize, false, engine::ERenderTextureFormat::R8);
    rt->SetName("ShadowMap");
    engine::Shader::SetGlobalTexture("_ShadowTexture", rt);
    cam->SetTargetTexture(rt);
}

void SimpleShadowMap::LateUpdate() {
    if (!matsLoaded) {
        // A material loaded by path is cloned, which keeps changes made through this component
        // away from the shared resource.
        if (!shadowCasterMat)
            if (auto loaded = engine::Material::Load(shadowCasterMatPath)) shadowCasterMat = loaded->Clone();
        // Set even when the load fails, so a bad path is tried once and not on every frame.
        matsLoaded = true;
    }
    if (!shadowCasterMat) return;
    CreateCamera();
    engine::Camera* cam = _lightCamera.Get();
    if (!cam) return;
    CreateTexture();
    // Copied on every frame so that fields changed at run time take effect. They also enter the
    // digest below, so such a change causes a new render.
    cam->SetOrthographicSize(orthographicSize);
    cam->SetNearClipPlane(nearClipPlane);
    cam->SetFarClipPlane(farClipPlane);
    if (!engine::Camera::Main()) return;
    // Nobody looks at a pictureless run: a render would draw nothing, and no shader reads the
    // shadow matrix, so neither is made.
    engine::Renderer* renderer = engine::Renderer::Current();
    if (renderer && renderer->Pictureless()) return;
    uint64_t signature = Signature(*cam);
    // Signature never returns 0 and _drawn starts at 0, so the first frame to get here always
    // renders.
    if (signature != _drawn) {
        cam->RenderWithShader(shadowCasterMat);
        _drawn = signature;
        ++_renders;
    }
    // Published even when the old picture is kept. The world-to-camera matrix stands on the right
    // because it is applied to a point first, and the projection second.
    engine::Shader::SetGlobalMatrix("_WorldToShadow", cam->GPUProjectionMatrix() * cam->WorldToCameraMatrix());
}

uint64_t SimpleShadowMap::Signature(const engine::Camera& cam) const {
    engine::PictureDigest d;
    d.Mix(*cam.GetTransform()).Mix(cam.OrthographicSize()).Mix(cam.NearClipPlane()).Mix(cam.FarClipPlane());
    d.Mix(textureSize);
    const uint32_t mask = cam.CullingMask();
    for (engine::BaseRenderer* r : GetGameObject()->GetScene()->ComponentsOfType<engine::BaseRenderer>()) {
        // These filters leave out renderers that add nothing to the shadow, so their movement does
        // not cause a render.
        if (!r->Enabled() || !r->CastShadows()) continue;
        const engine::SceneObject* o = r->GetGameObject();
        int layer = o->Layer();
        // The range is tested before the shift, because shifting a 32-bit value by a negative
        // amount or by 32 or more is undefined. For layer 3 the test looks at the bit of value 8.
        if (layer < 0 || layer >= 32 || ((mask >> layer) & 1u) == 0) continue;
        engine::ObjectId id = r->Id();
        // The generation fills the high 32 bits and the index the low ones: generation 2 with
        // index 5 gives 0x200000005. A new renderer that takes over an old index therefore still
        // changes the digest.
        d.Mix((static_cast<uint64_t>(id.generation) << 32) | id.index).Mix(*o->GetTransform());
    }
    // 0 is reserved for "nothing drawn yet", so a digest that happens to be 0 becomes 1.
    return d.Value() == 0 ? 1 : d.Value();
}

void SimpleShadowMap::OnDestroy() {
    engine::Shader::DisableKeyword(ReceiveShadow);
    if (engine::Camera* cam = _lightCamera.Get()) cam->SetTargetTexture(nullptr);
    _lightCamera.Reset();
    if (rt) {
        // Cleared only while it is still this component's texture, so one published by another
        // component in the meantime stays in place.
        if (engine::Shader::GetGlobalTexture("_ShadowTexture") == rt) engine::Shader::SetGlobalTexture("_ShadowTexture", nullptr);
        rt.reset();
    }
}
