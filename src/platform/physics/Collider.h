#pragma once
#include <cstdint>
#include <memory>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsMaterial.h"
#include "platform/scene/Component.h"

class btCollisionShape;

namespace engine {

class PhysicsWorld;
class RigidBody;
struct PhysicsProxy;

// Base of the collider shapes. A collider is in the physics world while it is enabled and its
// object is active in the hierarchy. It belongs to the nearest enabled RigidBody on its own object
// or an ancestor; without one it is static (and becomes kinematic the first time game code moves
// it). Shapes take the transform's lossy scale; `center` is in the object's local space.
//
// Prefab fields: "isTrigger", "center", "bounciness", "friction", "rollingFriction", plus the
// fields of the shape.
class Collider : public Component {
public:
    Collider();
    ~Collider() override;

    bool IsTrigger() const { return _isTrigger; }
    void SetTrigger(bool trigger);
    Vector3 Center() const { return _center; }
    void SetCenter(Vector3 center);
    const PhysicsMaterial& Material() const { return _material; }
    void SetMaterial(const PhysicsMaterial& material);

    // The body this collider moves with, or null for a static collider.
    RigidBody* AttachedRigidBody() const { return _body; }
    // True while the collider is part of the physics world.
    bool InWorld() const { return _world != nullptr; }

    void Deserialize(FieldReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformTeleported() override;

protected:
    // The Bullet shape for the given lossy scale, centred on the collider's origin (the center
    // offset is applied by the world).
    virtual std::unique_ptr<btCollisionShape> CreateShape(Vector3 lossyScale) const = 0;
    // Subclasses call this when a shape field changes; the shape is rebuilt before the next step.
    void ShapeChanged();

private:
    friend class PhysicsWorld;

    bool _isTrigger = false;
    Vector3 _center;
    PhysicsMaterial _material;

    // Managed by the world.
    PhysicsWorld* _world = nullptr;  // set while registered
    uint64_t _serial = 0;            // registration order; orders events and pairs deterministically
    std::unique_ptr<btCollisionShape> _shape;
    Vector3 _shapeScale;
    uint64_t _scaleCheckedAt = 0;  // Transform::ChangeCounter() when the scale last matched _shapeScale
    bool _shapeDirty = true;
    int _layer = 0;                         // layer last seen on the object
    std::unique_ptr<PhysicsProxy> _proxy;  // own Bullet object when static or a trigger
    RigidBody* _body = nullptr;             // owner: compound member or followed body
    bool _inCompound = false;
    Pose _relativePose;  // pose relative to the body's object while in its compound
};

}  // namespace engine
