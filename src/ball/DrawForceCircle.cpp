/*
 * Owns the shared "ForceCircleMesh" object, which Init creates once and Clear empties.
 */
#include "ball/DrawForceCircle.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

#include "ball/AimMesh.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(DrawForceCircle);

DrawForceCircle* DrawForceCircle::Init(std::shared_ptr<engine::Material> m) {
    if (!_ins) {
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) return nullptr;
        engine::SceneObject* obj = scene->CreateObject("ForceCircleMesh");
        _ins = obj->AddComponent<DrawForceCircle>();
        _ins->mat = std::move(m);
    }
    return _ins.Get();
}

void DrawForceCircle::Start() { EnsureMesh(); }

// Leaves the handle alone unless it refers to this instance.
void DrawForceCircle::OnDestroy() {
    if (_ins.Get() == this) _ins.Reset();
}

// Does nothing once the mesh exists, so repeated calls attach no second one.
void DrawForceCircle::EnsureMesh() {
    if (mesh) return;
    mesh = AttachAimMesh(GetGameObject(), "ForceCircleMesh", mat, meshRender);
}

// May run before Start has made the mesh, hence the test; the scale values are reset either way.
void DrawForceCircle::Clear() {
    scaleFactor = 0.0f;
    scaleSpeed = 1.0f;
    if (mesh) mesh->Clear();
}

}  // namespace GameLogic
