/*
 * Builds the Bullet cylinder from radius, height and lossy scale; PhysicsWorld::EnsureShape calls
 * CreateShape again once the shape is dirty or the scale differs.
 */
#include "platform/physics/CylinderCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCylinderShape.h>

#include "detail/physics/ShapeScale.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(CylinderCollider);

void CylinderCollider::SetRadius(float r) {
    _radius = r;
    ShapeChanged();
}

void CylinderCollider::SetHeight(float h) {
    _height = h;
    ShapeChanged();
}

void CylinderCollider::Deserialize(FieldReader& reader) {
    Collider::Deserialize(reader);
    reader.Field("radius", _radius);
    reader.Field("height", _height);
}

std::unique_ptr<btCollisionShape> CylinderCollider::CreateShape(Vector3 s) const {
    float r = ShapeScale::Positive(_radius * ShapeScale::MaxXZ(s));
    // Bullet takes half extents, hence the 0.5: height 1 at y scale -2 passes 1 to Positive, as
    // fabs drops the sign of a mirrored scale.
    float h = ShapeScale::Positive(_height * std::fabs(s.y) * 0.5f);
    auto shape = std::make_unique<btCylinderShape>(btVector3(r, h, r));
    ShapeScale::FitMargin(*shape, std::min(r, h));
    return shape;
}

}  // namespace engine
