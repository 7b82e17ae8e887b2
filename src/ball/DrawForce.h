#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/curves/BezierPath.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"

namespace engine {
class Material;
class Mesh;
class MeshRenderer;
}  // namespace engine

namespace GameLogic {

// The force arrow: a flat band from the ball to the cursor behind it, 2 × startRadius wide at the
// ball, endRadius wide in the middle and 2 × endRadius at the cursor, its two sides smooth curves
// through three guide points each, sampled every 0.01 units. The band faces up; u runs 0 to 1 across
// it, v from 0 at the ball to 1 at the cursor. One shared instance on a root object "ForceMesh".
class DrawForce : public engine::Behaviour {
public:
    static constexpr float pointSpace = 0.01f;

    // Creates the shared instance on a new root "ForceMesh" with material `m`, once; returns it.
    static DrawForce* Init(std::shared_ptr<engine::Material> m);
    static DrawForce* Instance() { return _ins.Get(); }

    void Start() override;
    void OnDestroy() override;

    // Rebuilds the arrow from `start` to `end` (world points; heights are flattened to the guide
    // points' own heights by the curve). The same arrow asked for again (a finger held still)
    // keeps the mesh as it is.
    void SetPosition1(engine::Vector3 start, engine::Vector3 end, float startRadius, float endRadius);
    // Empties the mesh: the arrow disappears.
    void Clear();

    const engine::Mesh* GetMesh() const { return mesh.get(); }
    const std::vector<engine::Vector3>& Point1() const { return point1; }
    const std::vector<engine::Vector3>& Point2() const { return point2; }

private:
    // The arrow's axis in its object's xz plane: a point on it and its unit direction.
    struct Axis {
        double ax = 0.0, az = 0.0, ux = 0.0, uz = 0.0;
        // `p` mirrored across the axis (its height kept).
        engine::Vector3 Mirror(engine::Vector3 p) const;
    };

    void EnsureMesh();
    // The axis across which the local guide points of the second side are the first side's
    // mirror images in the xz plane; false when they are not (or the arrow has no length).
    static bool MirrorAxis(const engine::Vector3 (&local1)[3], const engine::Vector3 (&local2)[3], Axis& axis);

    static inline engine::Ref<DrawForce> _ins;
    std::shared_ptr<engine::Mesh> mesh;
    engine::Ref<engine::MeshRenderer> meshRender;
    std::shared_ptr<engine::Material> mat;
    std::vector<engine::Vector3> point1;
    std::vector<engine::Vector3> point2;
    engine::BezierPath path1;
    engine::BezierPath path2;
    // Work buffers of the rebuild, kept so that a drag allocates nothing once they have grown: the
    // samples of both sides (the second only when it is not the first one mirrored), and the
    // arrays handed to the mesh in exchange for its previous ones.
    // Every normals array is all up and every triangle list is the quad strip's prefix for its
    // size, so the exchanged arrays need only growing or cutting.
    std::vector<engine::BezierPath::Point> side1;
    std::vector<engine::BezierPath::Point> side2;
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Vector3> normals;
    std::vector<uint32_t> triangles;
    // The inputs the mesh was last built from (with the arrow's own placement); 0: none.
    uint64_t _built = 0;
};

}  // namespace GameLogic
