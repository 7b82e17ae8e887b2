/*
 * Shows where a drag began with one shared sprite object. Init builds it hidden, SetPosition moves
 * and reveals it, and Clear hides it for reuse.
 */
#include "ball/DrawDownPos.h"

#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(DrawDownPos);

// Returns null without an active scene. The camera's rotation is copied only at creation, so the
// marker does not follow a camera that turns later.
DrawDownPos* DrawDownPos::Init() {
    if (!_ins) {
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) return nullptr;
        engine::SceneObject* obj = scene->CreateObject("startPoint");
        _ins = obj->AddComponent<DrawDownPos>();
        auto* sprite = obj->AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(engine::Texture::Load(SpriteName));
        sprite->SetColor({1.0f, 1.0f, 1.0f, 0.5f});
        // A sprite faces -z of its object; with the camera's rotation that is towards the camera.
        if (engine::Camera* cam = engine::Camera::Main()) obj->GetTransform()->SetRotation(cam->GetTransform()->Rotation());
        obj->GetTransform()->SetLocalScale({0.5f, 0.5f, 0.5f});
        obj->SetActive(false);
    }
    return _ins.Get();
}

// Only the registered instance empties the handle, after which Init can build a new marker.
void DrawDownPos::OnDestroy() {
    if (_ins.Get() == this) _ins.Reset();
}

void DrawDownPos::SetPosition(engine::Vector3 pos) {
    GetTransform()->SetPosition(pos);
    GetGameObject()->SetActive(true);
}

void DrawDownPos::Clear() { GetGameObject()->SetActive(false); }

}  // namespace GameLogic
