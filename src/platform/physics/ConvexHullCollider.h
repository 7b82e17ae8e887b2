#pragma once
#include <vector>

#include "platform/physics/Collider.h"

namespace engine {

// The convex hull of `points` (local space, scaled per axis by the lossy scale). Fewer than four
// points give a degenerate hull that still collides as a point, segment or flat polygon.
// Prefab field "points": [[x,y,z], ...].
class ConvexHullCollider : public Collider {
public:
    const std::vector<Vector3>& Points() const { return _points; }
    void SetPoints(std::vector<Vector3> points);
    void Deserialize(FieldReader& reader) override;

protected:
    std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const override;

private:
    std::vector<Vector3> _points;
};

}  // namespace engine
