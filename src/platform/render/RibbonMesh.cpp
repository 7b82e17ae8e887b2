/*
 * Rebuilds a mesh as a strip of vertex pairs, one pair per point, pushed apart at right angles to
 * both the path and the direction to the viewer. The result depends on the viewer's position, so
 * it has to be built again when that or the points change.
 */
#include "platform/render/RibbonMesh.h"

#include "platform/render/Mesh.h"

namespace engine {

void RibbonMesh::Build(Mesh& mesh, const std::vector<Vector3>& points, const std::vector<float>& widths,
                       const std::vector<Color>& colors, Vector3 viewer, ELineTextureMode mode) {
    size_t n = points.size();
    // Fewer than two points span no segment, so the mesh is emptied, or left untouched when it
    // already is.
    if (n < 2) {
        if (mesh.VertexCount() != 0) mesh.Clear();
        return;
    }
    float total = 0.0f;
    for (size_t i = 1; i < n; ++i) total += Vector3::Distance(points[i - 1], points[i]);
    // Points that all coincide would otherwise divide by zero below; the negated test also catches
    // NaN.
    if (!(total > 0.0f)) total = 1.0f;

    // The mesh's own arrays are refilled in place (taken out, rebuilt, handed back): a band
    // rebuilt every frame allocates nothing once they have grown.
    std::vector<Vector3> v;
    std::vector<Vector3> normals;
    std::vector<Vector2> uv;
    std::vector<Color> c;
    std::vector<uint32_t> t;
    mesh.SwapVertices(v);
    mesh.SwapNormals(normals);
    mesh.SwapUv(uv);
    mesh.SwapColors(c);
    mesh.SwapTriangles(t);
    v.clear();
    normals.clear();
    uv.clear();
    c.clear();
    t.clear();
    v.reserve(n * 2);
    normals.reserve(n * 2);
    uv.reserve(n * 2);
    c.reserve(n * 2);
    t.reserve((n - 1) * 6);
    float along = 0.0f;  // distance along the points up to point i
    Vector3 lastSide = Vector3::Right();
    for (size_t i = 0; i < n; ++i) {
        // The direction runs from the previous to the next point, which smooths corners; the ends
        // use their single neighbour.
        Vector3 tangent = (points[std::min(i + 1, n - 1)] - points[i > 0 ? i - 1 : 0]).Normalized();
        Vector3 toViewer = (viewer - points[i]).Normalized();
        Vector3 side = Vector3::Cross(tangent, toViewer);
        // The cross product vanishes when the band points straight at the viewer or the tangent is
        // zero. World up is tried next, then the previous point's side, so the band keeps a usable
        // width direction.
        if (side.SqrMagnitude() < 1e-8f) side = Vector3::Cross(tangent, Vector3::Up());
        side = side.SqrMagnitude() < 1e-8f ? lastSide : side.Normalized();
        lastSide = side;
        float half = 0.5f * (i < widths.size() ? widths[i] : widths.empty() ? 0.1f : widths.back());
        v.push_back(points[i] - side * half);
        v.push_back(points[i] + side * half);
        normals.push_back(toViewer);
        normals.push_back(toViewer);
        if (i > 0) along += Vector3::Distance(points[i - 1], points[i]);
        // For points at 0, 1 and 4 along a line, u is 0, 0.25, 1 stretched and 0, 1, 4 tiled.
        float u = mode == ELineTextureMode::Tile ? along : along / total;
        uv.push_back({u, 0.0f});
        uv.push_back({u, 1.0f});
        Color col = i < colors.size() ? colors[i] : colors.empty() ? Color::White() : colors.back();
        c.push_back(col);
        c.push_back(col);
        if (i + 1 < n) {
            // Point i owns vertices 2i and 2i+1. For i = 1 the triangles are 2, 4, 3 and 3, 4, 5.
            auto a = static_cast<uint32_t>(2 * i);
            t.insert(t.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
        }
    }
    mesh.SwapVertices(v);
    mesh.SwapNormals(normals);
    mesh.SwapUv(uv);
    mesh.SwapColors(c);
    mesh.SwapTriangles(t);
    mesh.RecalculateBounds();
}

}  // namespace engine
