/*
 * Records where an object has been and draws the records as a camera-facing ribbon that changes
 * width and colour with age. LateUpdate drops expired points and adds new ones at the back of the
 * queue; Collect reads them newest first, puts the current position in front and rebuilds the mesh
 * for the camera at hand.
 */
#include "platform/render/TrailRenderer.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TrailRenderer);

void TrailRenderer::Deserialize(FieldReader& r) {
    BaseRenderer::Deserialize(r);
    r.Field("time", _time);
    r.Field("startWidth", _startWidth);
    r.Field("endWidth", _endWidth);
    r.Field("widthCurve", _widthCurve);
    r.Field("startColor", _startColor);
    r.Field("endColor", _endColor);
    r.Field("minVertexDistance", _minVertexDistance);
    r.Field("emitting", _emitting);
}

float TrailRenderer::WidthAt(float age) const {
    age = Mathf::Clamp01(age);
    if (_widthCurve.empty()) return Mathf::Lerp(_startWidth, _endWidth, age);
    if (_widthCurve.size() == 1) return _widthCurve.front();
    float x = age * static_cast<float>(_widthCurve.size() - 1);
    // The cap keeps i + 1 in range at age 1. With three keys, age 0.75 gives x = 1.5, so i = 1 and
    // the width lies halfway between the last two keys.
    size_t i = std::min(static_cast<size_t>(x), _widthCurve.size() - 2);
    return Mathf::Lerp(_widthCurve[i], _widthCurve[i + 1], x - static_cast<float>(i));
}

double TrailRenderer::Now() const {
    const SceneObject* o = GetGameObject();
    return o && o->GetScene() ? o->GetScene()->Clock().TimeExact() : 0.0;
}

// Stops a band from being drawn between the place of disabling and the place of enabling.
void TrailRenderer::OnEnable() { _points.clear(); }

void TrailRenderer::LateUpdate() {
    double now = Now();
    while (!_points.empty() && now - _points.front().time > _time) _points.pop_front();
    // Comes after the expiry above, so a trail that stops emitting still shrinks away.
    if (!_emitting) return;
    Vector3 p = GetTransform()->Position();
    if (_points.empty() || Vector3::Distance(_points.back().position, p) >= _minVertexDistance)
        _points.push_back({p, now});
}

void TrailRenderer::Collect(RenderContext& ctx) {
    // The head follows the object between records.
    std::vector<Vector3> pts;
    std::vector<double> times;
    pts.reserve(_points.size() + 1);
    for (auto it = _points.rbegin(); it != _points.rend(); ++it) {
        pts.push_back(it->position);
        times.push_back(it->time);
    }
    double now = Now();
    if (_emitting) {
        Vector3 head = GetTransform()->Position();
        // A head on top of the newest record would add a segment of almost no length, so it is
        // left out.
        if (pts.empty() || Vector3::Distance(pts.front(), head) > 1e-4f) {
            pts.insert(pts.begin(), head);
            times.insert(times.begin(), now);
        }
    }
    if (pts.size() < 2) return;
    std::vector<float> widths;
    std::vector<Color> colors;
    for (double t : times) {
        // Age as a share of the lifetime: 2 seconds out of 5 gives 0.4. A lifetime of zero would
        // divide by zero, so it counts as fully aged.
        float f = _time > 0.0f ? static_cast<float>((now - t) / _time) : 1.0f;
        widths.push_back(WidthAt(f));
        colors.push_back(Color::Lerp(_startColor, _endColor, f));
    }
    RibbonMesh::Build(*_mesh, pts, widths, colors, ctx.cameraPosition, ELineTextureMode::Stretch);
    // The points are already in world space, hence the identity matrix and the sort distance taken
    // from the mesh's centre.
    DrawItem item = MakeItem(_mesh, Matrix4x4::Identity(), ctx);
    item.sortDistance = Vector3::Distance(_mesh->GetBounds().Center(), ctx.cameraPosition);
    ctx.Add(std::move(item));
}

}  // namespace engine
