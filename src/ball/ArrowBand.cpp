#include "ball/ArrowBand.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Mesh.h"

namespace GameLogic {

using engine::Vector3;

void ArrowBand::Set(const Vector3 (&side1)[3], const Vector3 (&side2)[3]) {
    std::copy(std::begin(side1), std::end(side1), _local1);
    std::copy(std::begin(side2), std::end(side2), _local2);
}

Vector3 ArrowBand::Axis::Mirror(Vector3 p) const {
    const double px = p.x - ax, pz = p.z - az;
    const double along = px * ux + pz * uz;
    return Vector3{static_cast<float>(ax + 2.0 * along * ux - px), p.y, static_cast<float>(az + 2.0 * along * uz - pz)};
}

bool ArrowBand::MirrorAxis(const Vector3 (&local1)[3], const Vector3 (&local2)[3], Axis& axis) {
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

void ArrowBand::Build(engine::Mesh& mesh) {
    _path1.SetPoints(_local1, 3);
    _path1.SampleWithFractions(_spacing, _side1);
    // The second side is the first mirrored across the arrow's axis (the curve through mirrored
    // points is the mirrored curve, sampled at the same fractions), which halves the work of a
    // build; the mirror images go straight into the band. Where the object's space does not keep
    // that symmetry in its xz plane (a tilted or unevenly scaled arrow object) or the arrow has no
    // length, the second curve is built itself.
    Axis axis;
    const bool mirrored = MirrorAxis(_local1, _local2, axis);
    if (!mirrored) {
        _path2.SetPoints(_local2, 3);
        _path2.SampleWithFractions(_spacing, _side2);
    }

    // One quad between neighbouring samples. The two sides are mirror images and normally sample
    // alike; should they differ by a sample, the band stops at the shorter side.
    const size_t n = mirrored ? _side1.size() : std::min(_side1.size(), _side2.size());
    _vertices.resize(2 * n);
    _uv.resize(2 * n);
    for (size_t i = 0; i < n; ++i) {
        const engine::BezierPath::Point& p = _side1[i];
        _vertices[2 * i] = p.position;
        _uv[2 * i] = {0.0f, p.fraction};
        if (mirrored) {
            _vertices[2 * i + 1] = axis.Mirror(p.position);
            _uv[2 * i + 1] = {1.0f, p.fraction};
        } else {
            _vertices[2 * i + 1] = _side2[i].position;
            _uv[2 * i + 1] = {1.0f, _side2[i].fraction};
        }
    }
    _normals.resize(2 * n, Vector3::Up());
    const size_t quads = n > 0 ? n - 1 : 0;
    if (_triangles.size() > quads * 6) _triangles.resize(quads * 6);
    for (size_t i = _triangles.size() / 6; i < quads; ++i) {
        // Side 1 lies on the right of the arrow, so these wind with their front face up.
        const auto a = static_cast<uint32_t>(2 * i);
        _triangles.insert(_triangles.end(), {a, a + 2, a + 1, a + 1, a + 2, a + 3});
    }
    // The mesh gets these arrays in exchange for its previous ones (its colours are always empty),
    // which the next build overwrites.
    mesh.SwapVertices(_vertices);
    mesh.SwapUv(_uv);
    mesh.SwapNormals(_normals);
    mesh.SwapTriangles(_triangles);
}

}  // namespace GameLogic
