/*
 * Wraps one Bullet rigid body whose frame sits at the centre of mass, while callers and the
 * Transform work in the object's frame; `_principal` converts between the two. Setters store a
 * value in a field and then push it to Bullet, with mass, gravity and the kinematic switch all
 * going through ApplyMassProps. Poses are read from Bullet while the body is in a world and from
 * the Transform otherwise. Teleports write both sides at once, whereas kinematic moves are only
 * queued in `_pendingMove`. The world registers and unregisters the body through OnEnable,
 * OnDisable and the destructor.
 */
#include "platform/physics/RigidBody.h"

#include <algorithm>

#include <BulletCollision/CollisionShapes/btCompoundShape.h>
#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(RigidBody);

namespace {
// Bullet treats a mass of zero as an immovable body, so a dynamic body's mass is kept at or above
// this floor.
constexpr float MinMass = 1e-6f;
}

RigidBody::RigidBody() : _compound(std::make_unique<btCompoundShape>(true, 0)), _proxy(std::make_unique<PhysicsProxy>()) {
    _proxy->kind = PhysicsProxy::EKind::Body;
    _proxy->body = this;
    // The body keeps a raw pointer to the compound. `_compound` is declared before `_proxy`, so on
    // destruction the body goes first and the pointer never dangles.
    btRigidBody::btRigidBodyConstructionInfo info(_mass, nullptr, _compound.get(), btVector3(0.1f, 0.1f, 0.1f));
    info.m_linearDamping = 0;   // drag is applied by the world with its own formula
    info.m_angularDamping = 0;
    _proxy->object = std::make_unique<btRigidBody>(info);
    _proxy->object->setUserPointer(_proxy.get());
    // Without this flag Bullet would overwrite the body's own gravity with the world's when the
    // body is added, undoing `_useGravity`.
    _proxy->object->setFlags(_proxy->object->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    // Bullet tests for speeds strictly below these thresholds, so zero turns its own sleep test
    // off; `_sleepThreshold` and `_lowEnergyTime` serve instead.
    _proxy->object->setSleepingThresholds(0, 0);
    // Kept per unit of mass; ApplyMassProps multiplies it by `_mass`, so a change of mass needs no
    // new shape computation.
    _localInertia = btVector3(0.1f, 0.1f, 0.1f);
}

RigidBody::~RigidBody() {
    if (_world) _world->UnregisterBody(this);
}

btRigidBody& RigidBody::Bt() const { return *_proxy->object; }

// Bullet's frame is the object's frame times `_principal`, so the inverse undoes it. With no
// rotation, a principal offset of (0, 1, 0) and a Bullet origin of (2, 5, 0) give an object at (2,
// 4, 0).
btTransform RigidBody::ObjectFrame() const {
    const btTransform& t = Bt().getWorldTransform();
    // Most bodies carry one collider centred on their object: the frames coincide.
    if (_principal == Pose{}) return t;
    return t * _principal.ToBt().inverse();
}

void RigidBody::ApplyMassProps() {
    btRigidBody& rb = Bt();
    // The flags are read here but written only after setMassProps, because a mass of zero makes
    // Bullet mark the body static. The later write leaves a kinematic body with the kinematic flag
    // alone.
    int flags = rb.getCollisionFlags() & ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (_isKinematic) {
        rb.setMassProps(0, btVector3(0, 0, 0));
        rb.setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        rb.forceActivationState(DISABLE_DEACTIVATION);
    } else {
        rb.setMassProps(_mass, _localInertia * _mass);
        rb.setCollisionFlags(flags);
        // Only a body coming back from kinematic mode is activated; a sleeping dynamic body stays
        // asleep through a change of mass. The plain setter refuses to leave DISABLE_DEACTIVATION,
        // hence the forced one.
        if (rb.getActivationState() == DISABLE_DEACTIVATION) rb.forceActivationState(ACTIVE_TAG);
    }
    // Bullet caches the inverse inertia in world space, and setMassProps changes only the local
    // one.
    rb.updateInertiaTensor();
    Vector3 g = _world ? _world->Gravity() : Vector3{0.0f, -9.81f, 0.0f};
    // Bullet turns this acceleration into a force using the current mass, so it has to follow
    // setMassProps.
    rb.setGravity(_useGravity && !_isKinematic ? ToBt(g) : btVector3(0, 0, 0));
    ApplyFactors();
}

// A factor of 0 cancels the response to forces and impulses along a world axis and 1 leaves it
// whole: FreezePositionY alone gives the linear factor (1, 0, 1).
void RigidBody::ApplyFactors() {
    auto axis = [this](ERigidBodyConstraints f) { return HasFlag(_constraints, f) ? 0.0f : 1.0f; };
    Bt().setLinearFactor(btVector3(axis(ERigidBodyConstraints::FreezePositionX), axis(ERigidBodyConstraints::FreezePositionY),
                                   axis(ERigidBodyConstraints::FreezePositionZ)));
    Bt().setAngularFactor(btVector3(axis(ERigidBodyConstraints::FreezeRotationX), axis(ERigidBodyConstraints::FreezeRotationY),
                                    axis(ERigidBodyConstraints::FreezeRotationZ)));
}

void RigidBody::SetMass(float mass) {
    _mass = std::max(mass, MinMass);
    ApplyMassProps();
}

void RigidBody::SetUseGravity(bool use) {
    _useGravity = use;
    ApplyMassProps();
}

void RigidBody::SetKinematic(bool kinematic) {
    if (_isKinematic == kinematic) return;
    _isKinematic = kinematic;
    Bt().setLinearVelocity(btVector3(0, 0, 0));
    Bt().setAngularVelocity(btVector3(0, 0, 0));
    // A target queued in kinematic mode must not survive the switch and take effect once the body
    // is kinematic again.
    _hasPendingMove = false;
    if (_world)
        _world->RefreshBody(this);
    else
        ApplyMassProps();
}

void RigidBody::SetConstraints(ERigidBodyConstraints constraints) {
    _constraints = constraints;
    ApplyFactors();
}

Vector3 RigidBody::Velocity() const { return FromBt(Bt().getLinearVelocity()); }

void RigidBody::SetVelocity(Vector3 v) {
    if (_isKinematic) return;
    Bt().setLinearVelocity(ToBt(v));
    // Setting a zero velocity does not wake a sleeping body.
    if (v.SqrMagnitude() > 0.0f) WakeUp();
}

Vector3 RigidBody::AngularVelocity() const { return FromBt(Bt().getAngularVelocity()); }

void RigidBody::SetAngularVelocity(Vector3 w) {
    if (_isKinematic) return;
    Bt().setAngularVelocity(ToBt(w));
    if (w.SqrMagnitude() > 0.0f) WakeUp();
}

Vector3 RigidBody::Position() const {
    // Being registered is not enough: until `inWorld` is set the Transform is the reference for
    // the pose. With no Transform either, the result is a default value.
    if (!_world || !_proxy->inWorld) return GetTransform() ? GetTransform()->Position() : Vector3{};
    if (_principal == Pose{}) return FromBt(Bt().getWorldTransform().getOrigin());
    return FromBt(ObjectFrame().getOrigin());
}

Quaternion RigidBody::Rotation() const {
    if (!_world || !_proxy->inWorld) return GetTransform() ? GetTransform()->Rotation() : Quaternion{};
    return FromBt(ObjectFrame().getRotation());
}

void RigidBody::SetPosition(Vector3 p) {
    Transform* t = GetTransform();
    if (!t) return;
    t->SetPosition(p);
    // The pose is read back from the Transform rather than taken from `p`, so Bullet gets exactly
    // what the Transform now reports.
    Pose pose{t->Position(), t->Rotation()};
    // With no rotation, an object at (3, 0, 0) and a principal offset of (0, 1, 0) put the Bullet
    // body at (3, 1, 0).
    btTransform bt = pose.ToBt() * _principal.ToBt();
    Bt().setWorldTransform(bt);
    // Bullet derives a kinematic body's velocity from the gap between its two transforms, so
    // moving both keeps a teleport from looking like a very fast motion.
    Bt().setInterpolationWorldTransform(bt);
    // The world inertia follows the orientation; Bullet refreshes it only when it integrates.
    if (!_isKinematic) Bt().updateInertiaTensor();
    // Recording the pose marks this move as already synced, so it is not later taken for a
    // teleport made through the Transform.
    _lastPose = pose;
    _hasPendingMove = false;
    if (_world) {
        _world->MarkDirty();  // AABB refresh before the next query
        if (!_isKinematic) WakeUp();
    }
}

void RigidBody::SetRotation(Quaternion q) {
    Transform* t = GetTransform();
    if (!t) return;
    t->SetRotation(q);
    // Passing the unchanged position on reuses the whole teleport path. The turn is about the
    // object's origin, so an offset centre of mass swings round it.
    SetPosition(t->Position());
}

void RigidBody::MovePosition(Vector3 p) {
    if (!_isKinematic) {
        SetPosition(p);
        return;
    }
    // The first move of a step starts from the current pose, so the part that is not set stays
    // put. MoveRotation followed by MovePosition keeps both targets.
    if (!_hasPendingMove) _pendingMove = {Position(), Rotation()};
    _pendingMove.position = p;
    _hasPendingMove = true;
}

void RigidBody::MoveRotation(Quaternion q) {
    if (!_isKinematic) {
        SetRotation(q);
        return;
    }
    if (!_hasPendingMove) _pendingMove = {Position(), Rotation()};
    _pendingMove.rotation = q.Normalized();
    _hasPendingMove = true;
}

Vector3 RigidBody::WorldCenterOfMass() const {
    if (_world && _proxy->inWorld) return FromBt(Bt().getWorldTransform().getOrigin());
    Transform* t = GetTransform();
    // Outside the world the centre is worked out from the Transform; the offset is rotated but not
    // scaled.
    return t ? t->Position() + t->Rotation() * _principal.position : Vector3{};
}

void RigidBody::AddForce(Vector3 f, EForceMode mode) {
    if (_isKinematic) return;
    btRigidBody& rb = Bt();
    switch (mode) {
        case EForceMode::Force: rb.applyCentralForce(ToBt(f)); break;
        // Bullet divides by the mass, so multiplying first cancels it. For a mass of 4 and a
        // vector of length 8, Force accelerates by 2 and Acceleration by 8.
        case EForceMode::Acceleration: rb.applyCentralForce(ToBt(f * _mass)); break;
        case EForceMode::Impulse: rb.applyCentralImpulse(ToBt(f)); break;
        case EForceMode::VelocityChange: rb.applyCentralImpulse(ToBt(f * _mass)); break;
    }
    WakeUp();
}

void RigidBody::AddTorque(Vector3 t, EForceMode mode) {
    if (_isKinematic) return;
    btRigidBody& rb = Bt();
    // World inertia times a vector, for the mass-independent modes.
    auto inertiaTimes = [&rb](const btVector3& v) {
        const btMatrix3x3& basis = rb.getWorldTransform().getBasis();
        // The inertia is diagonal only in the body's frame, so the vector is turned into it and
        // the result turned back. The transpose of a rotation matrix is its inverse.
        btVector3 local = basis.transpose() * v;
        btVector3 inv = rb.getInvInertiaDiagLocal();
        // Dividing by the inverse inertia multiplies by the inertia: 3 over an inverse of 0.5
        // gives 6, which Bullet scales back to 3. An axis with inverse 0 cannot turn and gets 0
        // instead of a division by zero.
        btVector3 scaled(inv.x() != 0 ? local.x() / inv.x() : 0, inv.y() != 0 ? local.y() / inv.y() : 0,
                         inv.z() != 0 ? local.z() / inv.z() : 0);
        return basis * scaled;
    };
    switch (mode) {
        case EForceMode::Force: rb.applyTorque(ToBt(t)); break;
        case EForceMode::Acceleration: rb.applyTorque(inertiaTimes(ToBt(t))); break;
        case EForceMode::Impulse: rb.applyTorqueImpulse(ToBt(t)); break;
        case EForceMode::VelocityChange: rb.applyTorqueImpulse(inertiaTimes(ToBt(t))); break;
    }
    WakeUp();
}

void RigidBody::AddForceAtPosition(Vector3 f, Vector3 worldPoint, EForceMode mode) {
    if (_isKinematic) return;
    btRigidBody& rb = Bt();
    // Bullet expects the offset from the centre of mass, not a world point; a zero offset gives no
    // spin.
    btVector3 rel = ToBt(worldPoint - WorldCenterOfMass());
    switch (mode) {
        case EForceMode::Force: rb.applyForce(ToBt(f), rel); break;
        case EForceMode::Acceleration: rb.applyForce(ToBt(f * _mass), rel); break;
        case EForceMode::Impulse: rb.applyImpulse(ToBt(f), rel); break;
        case EForceMode::VelocityChange: rb.applyImpulse(ToBt(f * _mass), rel); break;
    }
    WakeUp();
}

void RigidBody::AddExplosionForce(float power, Vector3 centre, float radius, float upwardsModifier, EForceMode mode) {
    if (_isKinematic) return;
    float falloff = 1.0f;
    float d = 0.0f;
    Vector3 at;
    // On success this fills in `d` and `at`. Otherwise the centre of mass stands in for the
    // surface point, which also covers radius 0 and a body outside the world.
    bool onSurface = radius > 0.0f && _world && _world->ClosestPointOnBody(this, centre, radius, d, at);
    Vector3 com = WorldCenterOfMass();
    if (!onSurface) {
        at = com;
        d = Vector3::Distance(centre, com);
    }
    if (radius > 0.0f) {
        if (d > radius) return;
        // With power 100, radius 5 and d = 2 the falloff is 0.6 and the push 60; at d = 5 it
        // reaches 0.
        falloff = 1.0f - d / radius;
    }
    // The modifier bends only the direction, not the falloff. A centre at the origin, a centre of
    // mass at (3, 0, 0) and a modifier of 4 give (3, 4, 0), normalised to (0.6, 0.8, 0).
    Vector3 dir = (com - (centre - Vector3::Up() * upwardsModifier)).Normalized();
    if (dir.SqrMagnitude() == 0.0f) dir = Vector3::Up();
    AddForceAtPosition(dir * (power * falloff), at, mode);
}

void RigidBody::Sleep() {
    btRigidBody& rb = Bt();
    if (_isKinematic) return;
    rb.setLinearVelocity(btVector3(0, 0, 0));
    rb.setAngularVelocity(btVector3(0, 0, 0));
    // Forces already added for the next step would otherwise still be waiting when the body wakes.
    rb.clearForces();
    rb.forceActivationState(ISLAND_SLEEPING);
}

void RigidBody::WakeUp() {
    // Restarting the timer gives the body the full low-energy wait before it may sleep again.
    _lowEnergyTime = 0.0f;
    if (_isKinematic) return;
    Bt().activate(true);
}

bool RigidBody::IsSleeping() const { return !_isKinematic && Bt().getActivationState() == ISLAND_SLEEPING; }

void RigidBody::Deserialize(FieldReader& reader) {
    Component::Deserialize(reader);
    reader.Field("mass", _mass);
    reader.Field("drag", _drag);
    reader.Field("angularDrag", _angularDrag);
    reader.Field("useGravity", _useGravity);
    reader.Field("isKinematic", _isKinematic);
    reader.Field("sleepThreshold", _sleepThreshold);
    struct Flag {
        const char* key;
        ERigidBodyConstraints flag;
    };
    static constexpr Flag flags[] = {
        {"freezePositionX", ERigidBodyConstraints::FreezePositionX}, {"freezePositionY", ERigidBodyConstraints::FreezePositionY},
        {"freezePositionZ", ERigidBodyConstraints::FreezePositionZ}, {"freezeRotationX", ERigidBodyConstraints::FreezeRotationX},
        {"freezeRotationY", ERigidBodyConstraints::FreezeRotationY}, {"freezeRotationZ", ERigidBodyConstraints::FreezeRotationZ},
    };
    uint32_t bits = static_cast<uint32_t>(_constraints);
    for (const Flag& f : flags) {
        // Starting from the current flag means a key the reader leaves untouched keeps its bit.
        // From bits 2 (FreezePositionY), a false "freezePositionY" gives 0 and a true
        // "freezeRotationX" then gives 8.
        bool on = HasFlag(_constraints, f.flag);
        reader.Field(f.key, on);
        bits = on ? bits | static_cast<uint32_t>(f.flag) : bits & ~static_cast<uint32_t>(f.flag);
    }
    _constraints = static_cast<ERigidBodyConstraints>(bits);
    // A bad prefab mass is reported and becomes 1, unlike SetMass, which silently raises it to
    // MinMass.
    if (_mass < MinMass) {
        reader.Report("mass", "must be positive");
        _mass = 1.0f;
    }
    // A negative drag would make the factor 1 / (1 + drag × dt) exceed 1 and speed the body up.
    _drag = std::max(0.0f, _drag);
    _angularDrag = std::max(0.0f, _angularDrag);
    // The fields above were written directly, past the setters, so one call pushes them all to
    // Bullet.
    ApplyMassProps();
}

void RigidBody::OnEnable() {
    if (auto* o = GetGameObject()) o->GetScene()->Physics().RegisterBody(this);
}

void RigidBody::OnDisable() {
    // The Bullet body itself lives on in `_proxy`, which is how velocity and settings outlast a
    // disabled spell.
    if (_world) _world->UnregisterBody(this);
}

void RigidBody::OnTransformTeleported() {
    // The new pose is not copied here. `_lastPose` still holds the old one, so the difference
    // remains detectable.
    if (_world) _world->MarkDirty();
}

}  // namespace engine
