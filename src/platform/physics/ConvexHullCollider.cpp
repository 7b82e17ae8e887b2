/*
 * Builds a Bullet convex hull from a list of local points. SetPoints takes over the list and flags
 * the shape; CreateShape applies the lossy scale to each point.
 */
#include "platform/physics/ConvexHullCollider.h"

#include <BulletCollision/CollisionShapes/btConvexHullShape.h>

#include "platform/physics/BulletMath.h"
#include "detail/physics/ShapeScale.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(ConvexHullCollider);

namespace {
// Hulls grow outwards by their margin; keep it thin so the hull is close to its points.
constexpr float HullMargin = 0.01f;
}  // namespace

void ConvexHullCollider::SetPoints(std::vector<Vector3> points) {
    _points = std::move(points);
    ShapeChanged();
}

void ConvexHullCollider::Deserialize(FieldReader& reader) {
    Collider::Deserialize(reader);
    reader.Field("points", _points);
}

std::unique_ptr<btCollisionShape> ConvexHullCollider::CreateShape(Vector3 s) const {
    auto shape = std::make_unique<btConvexHullShape>();
    // Passing false puts off the bounding box update, which recalcLocalAabb then does once for all
    // points. The scale keeps its sign, so a negative axis mirrors the hull.
    for (const Vector3& p : _points) shape->addPoint(ToBt(Vector3::Scale(p, s)), false);
    // An empty list becomes a single point at the origin, so the hull has at least one vertex.
    if (_points.empty()) shape->addPoint(btVector3(0, 0, 0), false);
    shape->recalcLocalAabb();
    shape->setMargin(HullMargin);
    return shape;
}

}  // namespace engine
