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
    if (_positions.size() < 2) return;
    std::vector<Vector3> world = _positions;
    if (!_useWorldSpace)
        for (auto& p : world) p = GetTransform()->TransformPoint(p);
    float total = 0.0f;
    for (size_t i = 1; i < world.size(); ++i) total += Vector3::Distance(world[i - 1], world[i]);
    std::vector<float> widths;
    std::vector<Color> colors;
    float along = 0.0f;
    for (size_t i = 0; i < world.size(); ++i) {
        if (i > 0) along += Vector3::Distance(world[i - 1], world[i]);
        float f = total > 0.0f ? along / total : 0.0f;
        widths.push_back(Mathf::LerpUnclamped(_startWidth, _endWidth, f));
        colors.push_back(Color::Lerp(_startColor, _endColor, f));
    }
    RibbonMesh::Build(*_mesh, world, widths, colors, ctx.cameraPosition, _textureMode);
    DrawItem item = MakeItem(_mesh, Matrix4x4::Identity(), ctx);
    item.sortDistance = Vector3::Distance(_mesh->GetBounds().Center(), ctx.cameraPosition);
    ctx.Add(std::move(item));
}

}  // namespace engine
