/*
 * Builds a Bullet capsule from radius, full height and lossy scale. The setters store a value and
 * flag the shape for rebuilding.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

#include "detail/physics/ShapeScale.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CapsuleCollider);

void CapsuleCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    _height = h;
    ShapeChanged();
}

void CapsuleCollider::Deserialize(FieldReader& reader) {
    Collider::Deserialize(reader);
    reader.Field("radius", _radius);
    reader.Field("height", _height);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(Vector3 s) const {
    float r = ShapeScale::Positive(_radius * ShapeScale::MaxXZ(s));
    // With the default radius 0.5 at scale 1, height 2 leaves 1 between the cap centres; height
    // 0.8 would give -0.2, so it becomes 0, a sphere.
    float h = std::fabs(_height * s.y);
    // Bullet's height is the distance between the cap centres.
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, h - 2.0f * r));
}

}  // namespace engine
