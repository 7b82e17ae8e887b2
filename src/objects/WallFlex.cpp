#include "objects/WallFlex.h"

#include <algorithm>
#include <cmath>

#include "foundation/Const.h"
#include "objects/WallBend.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/GameClock.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(WallFlex);

using engine::Vector3;

namespace {

float& Axis(Vector3& v, int a) { return a == 0 ? v.x : (a == 1 ? v.y : v.z); }

// A unit box (as the built-in one) whose faces are split into `nx` x `nz` cells across x and z, so
// that it can bend along the wall; flat normals per face.
std::shared_ptr<engine::Mesh> BendableBox(int nx, int nz) {
    std::vector<Vector3> v, n;
    std::vector<engine::Vector2> uv;
    std::vector<uint32_t> t;
    // A face: origin corner `o`, edges `u` and `w` split `nu` and `nw` times, normal `nn`.
    auto face = [&](Vector3 o, Vector3 u, Vector3 w, int nu, int nw, Vector3 nn) {
        uint32_t first = static_cast<uint32_t>(v.size());
        for (int j = 0; j <= nw; ++j)
            for (int i = 0; i <= nu; ++i) {
                float fu = static_cast<float>(i) / nu, fw = static_cast<float>(j) / nw;
                v.push_back(o + u * fu + w * fw);
                n.push_back(nn);
                uv.push_back({fu, fw});
            }
        for (int j = 0; j < nw; ++j)
            for (int i = 0; i < nu; ++i) {
                uint32_t a = first + static_cast<uint32_t>(j * (nu + 1) + i);
                uint32_t b = a + 1, c = a + static_cast<uint32_t>(nu + 1), d = c + 1;
                // Front faces wind so that Cross(b - a, c - a) points along the normal.
                if (Vector3::Dot(Vector3::Cross(u, w), nn) > 0) t.insert(t.end(), {a, b, d, a, d, c});
                else t.insert(t.end(), {a, d, b, a, c, d});
            }
    };
    const float h = 0.5f;
    face({-h, h, -h}, {1, 0, 0}, {0, 0, 1}, nx, nz, {0, 1, 0});    // top
    face({-h, -h, -h}, {1, 0, 0}, {0, 0, 1}, nx, nz, {0, -1, 0});  // bottom
    face({-h, -h, -h}, {1, 0, 0}, {0, 1, 0}, nx, 1, {0, 0, -1});   // near
    face({-h, -h, h}, {1, 0, 0}, {0, 1, 0}, nx, 1, {0, 0, 1});     // far
    face({-h, -h, -h}, {0, 0, 1}, {0, 1, 0}, nz, 1, {-1, 0, 0});   // left
    face({h, -h, -h}, {0, 0, 1}, {0, 1, 0}, nz, 1, {1, 0, 0});     // right
    auto m = std::make_shared<engine::Mesh>();
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUv(std::move(uv));
    m->SetTriangles(std::move(t));
    m->RecalculateBounds();
    m->SetName("BendableBox");
    return m;
}

}  // namespace

void WallFlex::Awake() {
    engine::Transform* self = GetTransform();
    Vector3 s = self->LossyScale();
    for (size_t i = 0; i < self->ChildCount(); ++i) {
        engine::Transform* child = self->GetChild(i);
        auto* mr = child->GetGameObject()->GetComponent<engine::MeshRenderer>();
        if (!mr || !mr->GetMesh() || mr->GetMesh() != engine::Mesh::Builtin("box")) continue;
        Vector3 cs = child->LocalScale();
        // About five cells per unit of wall, so a bend is smooth at the table's distance.
        auto cells = [](float units) { return std::clamp(static_cast<int>(std::ceil(std::fabs(units) * 5.0f)), 2, 96); };
        Part p;
        p.mesh = BendableBox(cells(s.x * cs.x), cells(s.z * cs.z));
        p.bend = std::make_shared<WallBend>(p.mesh->Vertices());
        p.mesh->SetSource(p.bend);
        p.offset = child->LocalPosition();
        p.scale = cs;
        mr->SetMesh(p.mesh);
        _parts.push_back(std::move(p));
    }
}

void WallFlex::OnCollisionEnter(const engine::Collision& c) {
    if (!c.gameObject || !c.gameObject->CompareTag(Const::Tags::Player) || _parts.empty()) return;
    engine::Transform* self = GetTransform();
    Vector3 s = self->LossyScale();
    Vector3 ball = self->InverseTransformPoint(c.gameObject->GetTransform()->Position());
    Vector3 at = c.contacts.empty() ? ball : self->InverseTransformPoint(c.contacts.front().point);
    // The ball's side: the horizontal axis along which it lies farthest outside the box (in world
    // units, so a long thin wall is hit on its long face).
    float ox = (std::fabs(ball.x) - 0.5f) * std::fabs(s.x), oz = (std::fabs(ball.z) - 0.5f) * std::fabs(s.z);
    _normalAxis = ox >= oz ? 0 : 2;
    _side = Axis(ball, _normalAxis) >= 0.0f ? 1.0f : -1.0f;
    _hit = at;
    float speed = c.relativeVelocity.Magnitude();
    _depth = MaxDent * std::clamp(0.25f + speed / 24.0f, 0.25f, 1.0f);
    _dentShaped = false;
    _elapsed = 0.0f;
    Apply(1.0f);
}

void WallFlex::Update() {
    if (_elapsed >= Seconds) return;
    _elapsed += Clock().DeltaTime();
    if (_elapsed >= Seconds) {
        Apply(0.0f);
        return;
    }
    constexpr float Tau = 6.28318530718f;
    Apply(std::exp(-_elapsed / Damping) * std::cos(Tau * WobbleHz * _elapsed));
}

void WallFlex::ShapeDent(int along, float sa) {
    if (_dentShaped && _dentAlong == along && _dentScale == sa) return;
    _peakNear = 0.0f;
    _peakFar = 0.0f;
    for (Part& p : _parts) {
        const std::vector<Vector3>& rest = p.bend->Rest();
        std::vector<float>& bump = p.bend->Bump();
        std::vector<float>& facing = p.bend->Facing();
        bump.resize(rest.size());
        facing.resize(rest.size());
        for (size_t i = 0; i < rest.size(); ++i) {
            Vector3 v = rest[i];
            // Where the vertex is in the wall's frame, and how far along the wall (world units)
            // from the hit.
            float local = Axis(p.offset, along) + Axis(p.scale, along) * Axis(v, along);
            float d = (local - Axis(_hit, along)) * sa / DentWidth;
            bump[i] = std::exp(-d * d);
            // The side facing the ball gives fully, the far side half: a squash and a bend.
            const bool near = Axis(v, _normalAxis) * _side > 0.0f;
            facing[i] = near ? 1.0f : 0.5f;
            float& peak = near ? _peakNear : _peakFar;
            peak = std::max(peak, bump[i]);
        }
    }
    _dentShaped = true;
    _dentAlong = along;
    _dentScale = sa;
}

void WallFlex::Apply(float amount) {
    engine::Transform* self = GetTransform();
    Vector3 s = self->LossyScale();
    const int along = _normalAxis == 0 ? 2 : 0;
    const float sn = std::max(1e-4f, std::fabs(Axis(s, _normalAxis)));
    const float sa = std::fabs(Axis(s, along));
    if (amount != 0.0f) ShapeDent(along, sa);
    // A vertex shifts by pressure × bump × facing (world units). Rounding is monotonic, so the
    // largest shift is the one of the largest bump on either side: the vertices themselves are
    // not needed to know it.
    const float pressure = -_side * _depth * amount;
    _shown = amount == 0.0f || _parts.empty()
                 ? 0.0f
                 : std::max(std::fabs(pressure * _peakNear * 1.0f), std::fabs(pressure * _peakFar * 0.5f));
    for (Part& p : _parts) {
        const float toLocal = sn * std::max(1e-4f, std::fabs(Axis(p.scale, _normalAxis)));
        p.bend->SetBend(amount == 0.0f, _normalAxis, pressure, toLocal);
        p.mesh->Invalidate();
    }
}

}  // namespace GameLogic
