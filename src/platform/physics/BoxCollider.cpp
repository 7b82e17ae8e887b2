/*
 * Builds a Bullet box from the edge lengths and the lossy scale. A new size only flags the shape
 * through ShapeChanged; CreateShape does the building.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btBoxShape.h>

#include "detail/physics/ShapeScale.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(BoxCollider);

void BoxCollider::SetSize(Vector3 size) {
    _size = size;
    ShapeChanged();
}

void BoxCollider::Deserialize(FieldReader& reader) {
    Collider::Deserialize(reader);
    reader.Field("size", _size);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(Vector3 s) const {
    // Bullet takes half extents: size (2, 1, 1) at scale (-1, 3, 1) gives (1, 1.5, 0.5), mirroring
    // ignored.
    Vector3 h = Vector3::Scale(ShapeScale::Abs(_size), ShapeScale::Abs(s)) * 0.5f;
    btVector3 half(ShapeScale::Positive(h.x), ShapeScale::Positive(h.y), ShapeScale::Positive(h.z));
    auto shape = std::make_unique<btBoxShape>(half);
    // The margin is fitted to the thinnest half extent, the tightest limit on it.
    ShapeScale::FitMargin(*shape, std::min({half.x(), half.y(), half.z()}));
    return shape;
}

}  // namespace engine
