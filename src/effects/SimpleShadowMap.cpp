#include "effects/SimpleShadowMap.h"

#include "foundation/Const.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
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
    if (_lightCamera || !engine::Camera::Main()) return;
    engine::SceneObject* obj = GetGameObject()->GetScene()->CreateObject("Shadow Camera");
    engine::Camera* cam = obj->AddComponent<engine::Camera>();
    cam->SetCullingMask(CasterMask());
    cam->SetClearFlags(engine::ECameraClear::SolidColor);
    cam->SetBackgroundColor(engine::Color::White());
    cam->SetOrthographic(true);
    cam->SetOrthographicSize(6.0f);
    cam->SetNearClipPlane(0.3f);
    cam->SetFarClipPlane(30.0f);
    // Renders only when asked, once per frame from LateUpdate.
    cam->SetEnabled(false);
    engine::Shader::EnableKeyword(ReceiveShadow);
    if (engine::SceneObject* parent = baseParent.Get()) obj->GetTransform()->SetParent(parent->GetTransform(), false);
    obj->GetTransform()->SetLocalPosition(engine::Vector3::Zero());
    obj->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    _lightCamera = cam;
}

void SimpleShadowMap::CreateTexture() {
    engine::Camera* cam = _lightCamera.Get();
    if (!cam || cam->TargetTexture()) return;
    // No depth buffer: the caster shader writes depth as colour, and one channel is all it needs.
    rt = std::make_shared<engine::RenderTexture>(TextureSize, TextureSize, false, engine::ERenderTextureFormat::R8);
    rt->SetName("ShadowMap");
    engine::Shader::SetGlobalTexture("_ShadowTexture", rt);
    cam->SetTargetTexture(rt);
}

void SimpleShadowMap::LateUpdate() {
    if (!matsLoaded) {
        if (!shadowCasterMat)
            if (auto loaded = engine::Material::Load(shadowCasterMatPath)) shadowCasterMat = loaded->Clone();
        matsLoaded = true;
    }
    if (!shadowCasterMat) return;
    CreateCamera();
    engine::Camera* cam = _lightCamera.Get();
    if (!cam) return;
    CreateTexture();
    cam->SetOrthographicSize(orthographicSize);
    cam->SetNearClipPlane(nearClipPlane);
    cam->SetFarClipPlane(farClipPlane);
    if (!engine::Camera::Main()) return;
    cam->RenderWithShader(shadowCasterMat);
    engine::Shader::SetGlobalMatrix("_WorldToShadow", cam->GPUProjectionMatrix() * cam->WorldToCameraMatrix());
}

void SimpleShadowMap::OnDestroy() {
    engine::Shader::DisableKeyword(ReceiveShadow);
    if (engine::Camera* cam = _lightCamera.Get()) cam->SetTargetTexture(nullptr);
    _lightCamera.Reset();
    if (rt) {
        if (engine::Shader::GetGlobalTexture("_ShadowTexture") == rt) engine::Shader::SetGlobalTexture("_ShadowTexture", nullptr);
        rt.reset();
    }
}
