#include "ball/DrawForce.h"

#include <algorithm>
#include <cmath>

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

Vector3 DrawForce::Axis::Mirror(Vector3 p) const {
    const double px = p.x - ax, pz = p.z - az;
    const double along = px * ux + pz * uz;
    return Vector3{static_cast<float>(ax + 2.0 * along * ux - px), p.y, static_cast<float>(az + 2.0 * along * uz - pz)};
}

bool DrawForce::MirrorAxis(const Vector3 (&local1)[3], const Vector3 (&local2)[3], Axis& axis) {
    // The axis in the xz plane: through the middle of the start pair and of the end pair.
    axis.ax = 0.5 * (static_cast<double>(local1[0].x) + local2[0].x);
    axis.az = 0.5 * (static_cast<double>(local1[0].z) + local2[0].z);
    double ux = 0.5 * (static_cast<double>(local1[2].x) + local2[2].x) - axis.ax;
    double uz = 0.5 * (static_cast<double>(local1[2].z) + local2[2].z) - axis.az;
    const double len = std::hypot(ux, uz);
    if (!(len > 1e-4)) return false;
    axis.ux = ux / len;
    axis.uz = uz / len;
    for (size_t i = 0; i < 3; ++i)
        if (Vector3::Distance(axis.Mirror(local1[i]), local2[i]) > 1e-4f || local1[i].y != local2[i].y) return false;
    return true;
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
    Vector3 local1[3], local2[3];
    for (size_t i = 0; i < 3; ++i) {
        local1[i] = t->InverseTransformPoint(point1[i]);
        local2[i] = t->InverseTransformPoint(point2[i]);
    }
    path1.SetPoints(local1, 3);
    path1.SampleWithFractions(pointSpace, side1);
    // The second side is the first mirrored across the arrow's axis (the curve through mirrored
    // points is the mirrored curve, sampled at the same fractions), which halves the work of a
    // rebuild; the mirror images go straight into the band. Where the object's space does not keep
    // that symmetry in its xz plane (a tilted or unevenly scaled arrow object) or the arrow has no
    // length, the second curve is built itself.
    Axis axis;
    const bool mirrored = MirrorAxis(local1, local2, axis);
    if (!mirrored) {
        path2.SetPoints(local2, 3);
        path2.SampleWithFractions(pointSpace, side2);
    }

    // One quad between neighbouring samples. The two sides are mirror images and normally sample
    // alike; should they differ by a sample, the band stops at the shorter side.
    const size_t n = mirrored ? side1.size() : std::min(side1.size(), side2.size());
    vertices.resize(2 * n);
    uv.resize(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const engine::BezierPath::Point& p = side1[i];
        vertices[2 * i] = p.position;
        uv[2 * i] = {0.0f, p.fraction};
        if (mirrored) {
            vertices[2 * i + 1] = axis.Mirror(p.position);
            uv[2 * i + 1] = {1.0f, p.fraction};
        } else {
            vertices[2 * i + 1] = side2[i].position;
            uv[2 * i + 1] = {1.0f, side2[i].fraction};
        }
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
