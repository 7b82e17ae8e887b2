/*
 * Turns a local radius and the object's scale into a Bullet sphere, and tells the Collider base
 * whenever the radius changes.
 */
#include "platform/physics/SphereCollider.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

#include "detail/physics/ShapeScale.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(SphereCollider);

void SphereCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

void SphereCollider::Deserialize(FieldReader& reader) {
    Collider::Deserialize(reader);
    reader.Field("radius", _radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(Vector3 s) const {
    // A sphere cannot be stretched along one axis, so the largest counts: radius 0.5 at scale (1,
    // 3, 2) gives 1.5.
    return std::make_unique<btSphereShape>(ShapeScale::Positive(_radius * ShapeScale::MaxAxis(s)));
}

}  // namespace engine
