#include "ball/DrawForce.h"

#include <algorithm>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/PictureDigest.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

#include "ball/AimMesh.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(DrawForce);

using engine::Vector3;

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
}

void DrawForce::Clear() {
    if (mesh) mesh->Clear();
    _built = 0;
}

void DrawForce::SetPosition1(Vector3 start, Vector3 end, float startRadius, float endRadius) {
    EnsureMesh();
    engine::PictureDigest inputs;
    inputs.Mix(start).Mix(end).Mix(startRadius).Mix(endRadius).Mix(*GetTransform());
    const uint64_t built = inputs.Value() == 0 ? 1 : inputs.Value();
    if (built == _built && mesh && !point1.empty()) return;
    _built = built;
    const float length = (end - start).Magnitude();
    const Vector3 d = (end - start).Normalized();
    const Vector3 side = Vector3::Cross(d, Vector3::Up());
    const Vector3 mid = end - d * length * 0.5f;
    point1 = {start + side * startRadius, mid + side * (endRadius / 2.0f), end + side * endRadius};
    point2 = {start - side * startRadius, mid - side * (endRadius / 2.0f), end - side * endRadius};

    // The curves live in the arrow object's space.
    engine::Transform* t = GetTransform();
    Vector3 local[3];
    for (size_t i = 0; i < 3; ++i) local[i] = t->InverseTransformPoint(point1[i]);
    path1.SetPoints(local, 3);
    for (size_t i = 0; i < 3; ++i) local[i] = t->InverseTransformPoint(point2[i]);
    path2.SetPoints(local, 3);
    path1.SampleWithFractions(pointSpace, side1);
    path2.SampleWithFractions(pointSpace, side2);

    // One quad between neighbouring samples. The two sides are mirror images and normally sample
    // alike; should they differ by a sample, the band stops at the shorter side.
    const size_t n = std::min(side1.size(), side2.size());
    vertices.resize(2 * n);
    uv.resize(2 * n);
    for (size_t i = 0; i < n; ++i) {
        vertices[2 * i] = side1[i].position;
        vertices[2 * i + 1] = side2[i].position;
        uv[2 * i] = {0.0f, side1[i].fraction};
        uv[2 * i + 1] = {1.0f, side2[i].fraction};
    }
    normals.resize(2 * n, Vector3::Up());
    const size_t quads = n > 0 ? n - 1 : 0;
    if (triangles.size() > quads * 6) triangles.resize(quads * 6);
    for (size_t i = triangles.size() / 6; i < quads; ++i) {
        // Side 1 lies on the right of the arrow, so these wind with their front face up.
        const auto a = static_cast<uint32_t>(2 * i);
        triangles.insert(triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    // The mesh gets these arrays in exchange for its previous ones (its colours are always empty),
    // which the next rebuild overwrites.
    mesh->SwapVertices(vertices);
    mesh->SwapUv(uv);
    mesh->SwapNormals(normals);
    mesh->SwapTriangles(triangles);
    mesh->RecalculateBounds();
}

}  // namespace GameLogic
