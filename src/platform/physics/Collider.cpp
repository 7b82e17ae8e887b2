/*
 * Keeps a collider's settings and its registration with the scene's physics world in step.
 * Enabling registers it, and disabling or destroying it unregisters it. Setters store the value
 * and mark the world dirty if there is one, leaving the update to the world.
 */
#include "platform/physics/Collider.h"

#include <BulletCollision/CollisionShapes/btCollisionShape.h>

#include "detail/physics/PhysicsProxy.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace engine {

Collider::Collider() = default;

Collider::~Collider() {
    // The world refers to registered colliders by pointer, so a collider must leave it before its
    // memory goes.
    if (_world) _world->UnregisterCollider(this);
}

void Collider::SetTrigger(bool trigger) {
    if (_isTrigger == trigger) return;
    _isTrigger = trigger;
    // Only the world is notified; the trigger flag does not alter the shape, so no rebuild is
    // requested.
    if (_world) _world->MarkDirty();
}

void Collider::SetCenter(Vector3 center) {
    if (_center == center) return;
    _center = center;
    // A new center shifts the collider although its transform has not changed, so the stamp of the
    // last pose check is cleared.
    if (_proxy) _proxy->poseCheckedAt = 0;
    ShapeChanged();
}

void Collider::SetMaterial(const PhysicsMaterial& material) {
    _material = material;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    _shapeDirty = true;
    if (_world) _world->MarkDirty();
}

void Collider::Deserialize(FieldReader& reader) {
    Component::Deserialize(reader);
    reader.Field("isTrigger", _isTrigger);
    reader.Field("center", _center);
    reader.Field("bounciness", _material.bounciness);
    reader.Field("friction", _material.friction);
    reader.Field("rollingFriction", _material.rollingFriction);
    // The fields were read straight into the members, past the setters, so the rebuild flag is set
    // here.
    _shapeDirty = true;
}

void Collider::OnEnable() {
    if (auto* o = GetGameObject()) o->GetScene()->Physics().RegisterCollider(this);
}

void Collider::OnDisable() {
    if (_world) _world->UnregisterCollider(this);
}

void Collider::OnTransformTeleported() {
    if (_world) _world->MarkDirty();
}

}  // namespace engine
