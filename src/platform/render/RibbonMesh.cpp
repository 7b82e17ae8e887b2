#include "platform/render/RibbonMesh.h"

#include "platform/render/Mesh.h"

namespace engine {

void RibbonMesh::Build(Mesh& mesh, const std::vector<Vector3>& points, const std::vector<float>& widths,
                       const std::vector<Color>& colors, Vector3 viewer, ELineTextureMode mode) {
    size_t n = points.size();
    if (n < 2) {
        if (mesh.VertexCount() != 0) mesh.Clear();
        return;
    }
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(points[i - 1], points[i]);
    float total = along.back() > 0.0f ? along.back() : 1.0f;

    std::vector<Vector3> v;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> c;
    std::vector<uint32_t> t;
    v.reserve(n * 2);
    normals.reserve(n * 2);
    uv.reserve(n * 2);
    c.reserve(n * 2);
    t.reserve((n - 1) * 6);
    Vector3 lastSide = Vector3::Right();
    for (size_t i = 0; i < n; ++i) {
        Vector3 tangent = (points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]).Normalized();
        Vector3 toViewer = (viewer - points[i]).Normalized();
        Vector3 side = Vector3::Cross(tangent, toViewer);
        if (side.SqrMagnitude() < 1e-8f) side = Vector3::Cross(tangent, Vector3::Up());
        side = side.SqrMagnitude() < 1e-8f ? lastSide : side.Normalized();
        lastSide = side;
        float half = 0.5f * (i < widths.size() ? widths[i] : widths.empty() ? 0.1f : widths.back());
        v.push_back(points[i] - side * half);
        v.push_back(points[i] + side * half);
        normals.push_back(toViewer);
        normals.push_back(toViewer);
        float u = mode == ELineTextureMode::Tile ? along[i] : along[i] / total;
        uv.push_back({u, 0.0f});
        uv.push_back({u, 1.0f});
        Color col = i < colors.size() ? colors[i] : colors.empty() ? Color::White() : colors.back();
        c.push_back(col);
        c.push_back(col);
        if (i + 1 < n) {
            auto a = static_cast<uint32_t>(2 * i);
            t.insert(t.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    mesh.SetVertices(std::move(v));
    mesh.SetNormals(std::move(normals));
    mesh.SetUv(std::move(uv));
    mesh.SetColors(std::move(c));
    mesh.SetTriangles(std::move(t));
    mesh.RecalculateBounds();
}

}  // namespace engine
