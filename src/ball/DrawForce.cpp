/*
 * Draws the force arrow from guide points on its two sides. SetPosition1 computes them in world
 * space, converts them to the object's space and passes them to the band, the source of the mesh;
 * Clear empties the mesh.
 */
#include "ball/DrawForce.h"

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PictureDigest.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

#include "ball/AimMesh.h"
#include "ball/ArrowBand.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(DrawForce);

using engine::Vector3;

// The material counts only in the call that creates the instance; later calls ignore theirs.
DrawForce* DrawForce::Init(std::shared_ptr<engine::Material> m) {
    if (!_ins) {
        engine::Scene* scene = engine::Scene::Active();
        if (!scene) return nullptr;
        engine::SceneObject* obj = scene->CreateObject("ForceMesh");
        _ins = obj->AddComponent<DrawForce>();
        _ins->mat = std::move(m);
    }
    return _ins.Get();
}

void DrawForce::Start() { EnsureMesh(); }

void DrawForce::OnDestroy() {
    if (_ins.Get() == this) _ins.Reset();
}

// The mesh and its renderer come with the component's start; a drag in the frame the arrow was
// created builds them early.
void DrawForce::EnsureMesh() {
    if (mesh) return;
    mesh = AttachAimMesh(GetGameObject(), "ForceMesh", mat, meshRender);
    band = std::make_shared<ArrowBand>(pointSpace);
    mesh->SetSource(band);
}

void DrawForce::Clear() {
    if (mesh) mesh->Clear();
    // Forgets the last inputs, or the same arrow asked for again would be taken as already drawn
    // and stay invisible.
    _built = 0;
}

void DrawForce::SetPosition1(Vector3 start, Vector3 end, float startRadius, float endRadius) {
    EnsureMesh();
    engine::PictureDigest inputs;
    inputs.Mix(start).Mix(end).Mix(startRadius).Mix(endRadius).Mix(*GetTransform());
    // 0 is reserved for "none", so a digest of 0 is stored as 1.
    const uint64_t built = inputs.Value() == 0 ? 1 : inputs.Value();
    if (built == _built && mesh && !point1.empty()) return;
    _built = built;
    const float length = (end - start).Magnitude();
    const Vector3 d = (end - start).Normalized();
    const Vector3 side = Vector3::Cross(d, Vector3::Up());
    const Vector3 mid = end - d * length * 0.5f;
    // From (0, 0, 0) to (0, 0, -1.6) with radii 0.45 and 0.315, side is +x and the x values are
    // 0.45, 0.1575 and 0.315; point2 mirrors them.
    point1 = {start + side * startRadius, mid + side * (endRadius / 2.0f), end + side * endRadius};
    point2 = {start - side * startRadius, mid - side * (endRadius / 2.0f), end - side * endRadius};

    // The curves live in the arrow object's space.
    engine::Transform* t = GetTransform();
    Vector3 local1[3], local2[3];
    for (size_t i = 0; i < 3; ++i) {
        local1[i] = t->InverseTransformPoint(point1[i]);
        local2[i] = t->InverseTransformPoint(point2[i]);
    }
    band->Set(local1, local2);
    mesh->Invalidate();
}

}  // namespace GameLogic
