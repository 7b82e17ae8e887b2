/*
 * Turns a list of points into a camera-facing band and queues it for drawing. Deserialize fills
 * the points and the look; Collect brings the points to world space, rebuilds the mesh only if its
 * inputs differ from those of the last build, then adds one draw item. The cached key and points
 * must cover everything the mesh depends on, or a change would leave a stale band.
 */
#include "platform/render/LineRenderer.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Transform.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(LineRenderer);

void LineRenderer::Deserialize(FieldReader& r) {
    BaseRenderer::Deserialize(r);
    r.Field("positions", _positions);
    r.Field("useWorldSpace", _useWorldSpace);
    r.Field("startWidth", _startWidth);
    r.Field("endWidth", _endWidth);
    r.Field("startColor", _startColor);
    r.Field("endColor", _endColor);
    if (r.Has("textureMode")) {
        std::string s;
        r.Field("textureMode", s);
        if (s == "Stretch") _textureMode = ELineTextureMode::Stretch;
        else if (s == "Tile") _textureMode = ELineTextureMode::Tile;
        else r.Report("textureMode", "expected Stretch or Tile");
    }
}

void LineRenderer::Collect(RenderContext& ctx) {
    // One point has no segment to span, so nothing is queued; the last built mesh stays as it was.
    if (_positions.size() < 2) return;
    _world = _positions;
    if (!_useWorldSpace)
        for (auto& p : _world) p = GetTransform()->TransformPoint(p);
    // The band faces the camera: it is rebuilt when the points, the look or the viewer changed,
    // so a line that stands still keeps its mesh (and its version, which kept pictures compare).
    const BuiltKey key{_startWidth, _endWidth, _startColor, _endColor, ctx.cameraPosition, _textureMode};
    // The comparison is exact, so the smallest camera move rebuilds the band. An empty mesh forces
    // the first build even when the key equals its defaults.
    if (_mesh->VertexCount() == 0 || !(key == _builtKey) || _world != _builtWorld) {
        float total = 0.0f;
        for (size_t i = 1; i < _world.size(); ++i) total += Vector3::Distance(_world[i - 1], _world[i]);
        _widths.clear();
        _colors.clear();
        float along = 0.0f;
        for (size_t i = 0; i < _world.size(); ++i) {
            if (i > 0) along += Vector3::Distance(_world[i - 1], _world[i]);
            // The fraction follows length, not index: points at x = 0, 1 and 4 give 0, 0.25 and 1,
            // so widths 0.1 to 0.5 become 0.1, 0.2 and 0.5. When all points coincide the total is
            // 0, and f stays 0 instead of dividing by zero.
            float f = total > 0.0f ? along / total : 0.0f;
            _widths.push_back(Mathf::LerpUnclamped(_startWidth, _endWidth, f));
            _colors.push_back(Color::Lerp(_startColor, _endColor, f));
        }
        RibbonMesh::Build(*_mesh, _world, _widths, _colors, ctx.cameraPosition, _textureMode);
        _builtKey = key;
        _builtWorld = _world;
    }
    // The vertices are already in world space, so the object's matrix must not be applied again.
    DrawItem item = MakeItem(_mesh, Matrix4x4::Identity(), ctx);
    // World-space points can lie far from the object's own position, so the distance is measured
    // to the middle of the band.
    item.sortDistance = Vector3::Distance(_mesh->GetBounds().Center(), ctx.cameraPosition);
    ctx.Add(std::move(item));
}

}  // namespace engine
