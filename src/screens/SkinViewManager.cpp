/*
 * Puts a skin's model on a holder in front of a dedicated camera and turns it there. ShowSkinOjb
 * adds a model without removing an earlier one, so ClearObj belongs between two showings. The
 * camera's enabled state doubles as the sign that something is shown: ShowSkinOjb switches it on,
 * ClearObj switches it off, and Update turns the holders by it.
 */
#include "screens/SkinViewManager.h"

#include "economy/SkinManager.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "screens/ScreenFields.h"

ENGINE_REGISTER_COMPONENT(SkinViewManager);

namespace {
const char* const ShowPath = "Prefabs/Show/";

// The layer is set object by object, so the children have to be walked too; otherwise they would
// keep the layers of their prefab.
void SetLayerRecursively(engine::SceneObject* o, int layer) {
    o->SetLayer(layer);
    engine::Transform* t = o->GetTransform();
    for (size_t i = 0; i < t->ChildCount(); ++i) SetLayerRecursively(t->GetChild(i)->GetGameObject(), layer);
}
}  // namespace

void SkinViewManager::Deserialize(engine::FieldReader& r) {
    MonoSingleton<SkinViewManager>::Deserialize(r);
    RequireFields(r, {"SkinTailParent", "SkinBallParent", "rtCam"});
    r.ObjectRef("SkinTailParent", SkinTailParent);
    r.ObjectRef("SkinBallParent", SkinBallParent);
    r.ComponentRef("rtCam", rtCam);
    r.Field("stageLayer", stageLayer);
    r.Field("turnSpeed", turnSpeed);
    r.Field("tailOffset", tailOffset);
    if (engine::Layers::NameToLayer(stageLayer) < 0) r.Report("stageLayer", "unknown layer \"" + stageLayer + "\"");
}

// The stage starts idle, with nothing rendered or turned until the first showing.
void SkinViewManager::Init() { SetCameraOn(false); }

void SkinViewManager::SetCameraOn(bool on) {
    if (engine::Camera* cam = rtCam.Get()) cam->SetEnabled(on);
}

std::shared_ptr<engine::RenderTexture> SkinViewManager::GetSkinRenderTexture() {
    // Only a texture that was found is kept. After a failed request the pointer is still null, so
    // the next one asks the camera again.
    if (!RT_SkinUI) {
        engine::Camera* cam = rtCam.Get();
        RT_SkinUI = cam ? cam->TargetTexture() : nullptr;
        if (!RT_SkinUI) engine::Log::Error("SkinViewManager: the preview stage has no camera with a target texture");
    }
    return RT_SkinUI;
}

engine::SceneObject* SkinViewManager::ShowSkinOjb(ESkinType skinType, const Record& skinData) {
    if (!skinData) return nullptr;
    engine::SceneObject* parent = (skinType == ESkinType::Tail ? SkinTailParent : SkinBallParent).Get();
    if (!parent) return nullptr;
    std::shared_ptr<engine::PrefabAsset> asset = skinType == ESkinType::Tail
                                                     ? engine::Prefab::Load(ShowPath + skinData->SourceName)
                                                     : SkinManager::Instance().GetSkinObj(skinData->SourceName);
    if (!asset) return nullptr;  // logged by the loader
    engine::SceneObject* model = engine::Prefab::Instantiate(asset, *GetGameObject()->GetScene(), parent->GetTransform());
    if (!model) return nullptr;
    // The offset is relative to the holder, so when the holder turns, the tail circles the
    // holder's axis instead of spinning about its own origin.
    if (skinType == ESkinType::Tail) model->GetTransform()->SetLocalPosition(tailOffset);
    int layer = engine::Layers::NameToLayer(stageLayer);
    // A negative index means the layer name is unknown; the model then keeps its own layers.
    if (layer >= 0) SetLayerRecursively(model, layer);
    // The stored angle and the holder are reset together, as Update continues from _angle and
    // would otherwise jump back to the previous showing's turn.
    _angle = 0.0f;
    parent->GetTransform()->SetLocalRotation(engine::Quaternion::Identity());
    // Comes after all the early returns, so a showing that fails does not switch the camera on.
    SetCameraOn(true);
    return model;
}

engine::SceneObject* SkinViewManager::ShownModel(ESkinType skinType) const {
    engine::SceneObject* parent = (skinType == ESkinType::Tail ? SkinTailParent : SkinBallParent).Get();
    if (!parent) return nullptr;
    // A destroyed model leaves its holder at once.
    engine::Transform* t = parent->GetTransform();
    return t->ChildCount() > 0 ? t->GetChild(0)->GetGameObject() : nullptr;
}

void SkinViewManager::ClearObj() {
    // Both holders are emptied, so the caller need not know which kind was shown.
    for (ESkinType kind : {ESkinType::Tail, ESkinType::Ball})
        if (engine::SceneObject* m = ShownModel(kind)) GetGameObject()->GetScene()->Destroy(m);
    SetCameraOn(false);
}

void SkinViewManager::Update() {
    // Nothing shows the stage while its camera is off, and every showing starts from angle 0
    // (ShowSkinOjb), so it turns only while shown.
    if (engine::Camera* cam = rtCam.Get(); cam && !cam->Enabled()) return;
    _angle += turnSpeed * static_cast<float>(Clock().DeltaTime());
    // At 30 degrees per second a full turn takes 12 s. An angle of 359.8 plus a step of 0.5 gives
    // 360.3 and wraps to 0.3, which keeps the value small without a visible jump.
    if (_angle >= 360.0f) _angle -= 360.0f;
    engine::Quaternion turn = engine::Quaternion::Euler(0.0f, _angle, 0.0f);
    for (auto* holder : {SkinBallParent.Get(), SkinTailParent.Get()})
        if (holder) holder->GetTransform()->SetLocalRotation(turn);
}
