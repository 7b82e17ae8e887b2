#pragma once
#include <cstdint>
#include <vector>

#include "platform/curves/BezierPath.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/render/MeshSource.h"

namespace GameLogic {

// The force arrow's band as a mesh source: the two sides are smooth curves through three guide
// points each (in the arrow object's space), sampled every `spacing` units, with one quad between
// neighbouring samples. The band faces up; u runs 0 to 1 across it, v from 0 at the first guide
// points to 1 at the last. Set only keeps the guide points: the curves are sampled when the mesh
// is read (drawn, or looked at by a test).
class ArrowBand : public engine::MeshSource {
public:
    explicit ArrowBand(float spacing) : _spacing(spacing) {}

    void Set(const engine::Vector3 (&side1)[3], const engine::Vector3 (&side2)[3]);
    void Build(engine::Mesh& mesh) override;

private:
    // The arrow's axis in its object's xz plane: a point on it and its unit direction.
    struct Axis {
        double ax = 0.0, az = 0.0, ux = 0.0, uz = 0.0;
        // `p` mirrored across the axis (its height kept).
        engine::Vector3 Mirror(engine::Vector3 p) const;
    };
    // The axis across which the guide points of the second side are the first side's mirror
    // images in the xz plane; false when they are not (or the arrow has no length).
    static bool MirrorAxis(const engine::Vector3 (&local1)[3], const engine::Vector3 (&local2)[3], Axis& axis);

    float _spacing;
    engine::Vector3 _local1[3], _local2[3];
    engine::BezierPath _path1;
    engine::BezierPath _path2;
    // Work buffers of a build, kept so that a drag allocates nothing once they have grown: the
    // samples of both sides (the second only when it is not the first one mirrored), and the
    // arrays handed to the mesh in exchange for its previous ones.
    // Every normals array is all up and every triangle list is the quad strip's prefix for its
    // size, so the exchanged arrays need only growing or cutting.
    std::vector<engine::BezierPath::Point> _side1;
    std::vector<engine::BezierPath::Point> _side2;
    std::vector<engine::Vector3> _vertices;
    std::vector<engine::Vector2> _uv;
    std::vector<engine::Vector3> _normals;
    std::vector<uint32_t> _triangles;
};

}  // namespace GameLogic
