#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"
#include "platform/physics/BulletMath.h"
#include "platform/scene/Component.h"

class btCompoundShape;
class btRigidBody;

namespace engine {

class Collider;
class PhysicsWorld;
struct PhysicsProxy;

// How AddForce and friends interpret their vector.
//   Force           newtons, integrated over the next physics step (mass matters)
//   Acceleration    units/s², integrated over the next step (mass ignored)
//   Impulse         newton-seconds, changes the velocity at once by impulse / mass
//   VelocityChange  units/s, added to the velocity at once (mass ignored)
enum class EForceMode { Force, Acceleration, Impulse, VelocityChange };

// Axes a body may not move along or turn about; a bit set.
enum class ERigidBodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 1u << 0,
    FreezePositionY = 1u << 1,
    FreezePositionZ = 1u << 2,
    FreezeRotationX = 1u << 3,
    FreezeRotationY = 1u << 4,
    FreezeRotationZ = 1u << 5,
};
constexpr ERigidBodyConstraints operator|(ERigidBodyConstraints a, ERigidBodyConstraints b) {
    return static_cast<ERigidBodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasFlag(ERigidBodyConstraints set, ERigidBodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) != 0;
}

// A simulated body. Its shape is made of the enabled solid colliders on its object and on
// descendants that have no body of their own; its centre of mass and inertia follow from them: a
// single collider's centre (its `center` offset included), or the volume-weighted centre of
// several colliders.
// The body is in the world while it is enabled and its object is active; its state (velocity,
// sleep, settings) is kept while it is out and while it switches between kinematic and dynamic.
//
// A dynamic body writes its pose to the Transform after every physics step; moving the Transform
// from game code (or SetPosition) teleports it, keeping its velocity. A kinematic body follows its
// Transform (or MovePosition) and pushes dynamic bodies with the velocity that motion implies.
//
// Prefab fields: "mass", "drag", "angularDrag", "useGravity", "isKinematic", "sleepThreshold",
// "freezePositionX/Y/Z", "freezeRotationX/Y/Z".
class RigidBody : public Component {
public:
    RigidBody();
    ~RigidBody() override;

    float Mass() const { return _mass; }
    void SetMass(float mass);
    // Linear drag: each physics step the velocity is scaled by 1 / (1 + drag × dt).
    float Drag() const { return _drag; }
    void SetDrag(float drag) { _drag = drag < 0.0f ? 0.0f : drag; }
    // The same for the angular velocity.
    float AngularDrag() const { return _angularDrag; }
    void SetAngularDrag(float drag) { _angularDrag = drag < 0.0f ? 0.0f : drag; }
    bool UseGravity() const { return _useGravity; }
    void SetUseGravity(bool use);
    bool IsKinematic() const { return _isKinematic; }
    void SetKinematic(bool kinematic);
    // Mass-normalised kinetic energy (units²/s²) below which the body falls asleep after 0.4 s.
    float SleepThreshold() const { return _sleepThreshold; }
    void SetSleepThreshold(float threshold) { _sleepThreshold = threshold; }
    ERigidBodyConstraints Constraints() const { return _constraints; }
    void SetConstraints(ERigidBodyConstraints constraints);

    // World-space linear velocity of the centre of mass, units/s.
    Vector3 Velocity() const;
    void SetVelocity(Vector3 v);
    // World-space angular velocity, radians/s.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    // The pose of the body's object as physics sees it.
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports the body (and its Transform) at once; velocity is kept.
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    // Kinematic: moves there during the next step, pushing what is in the way. Dynamic: teleports.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);
    Vector3 WorldCenterOfMass() const;

    void AddForce(Vector3 force, EForceMode mode = EForceMode::Force);
    void AddTorque(Vector3 torque, EForceMode mode = EForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, EForceMode mode = EForceMode::Force);
    // A push away from `centre`: power × (1 − d / radius) along the direction from the apparent
    // centre (`centre` lowered by `upwardsModifier`) to the body's centre of mass, applied at the
    // point of the body's colliders closest to `centre`; d is the distance from `centre` to that
    // point (0 inside). Nothing beyond `radius`; radius 0 applies the full power at any distance.
    void AddExplosionForce(float power, Vector3 centre, float radius, float upwardsModifier = 0.0f,
                           EForceMode mode = EForceMode::Force);

    // Sleep stops the body (velocities zero) until something wakes it: a contact with a moving
    // body, a force, a velocity or a teleport.
    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void Deserialize(FieldReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTransformTeleported() override;

private:
    friend class PhysicsWorld;
    friend class Collider;

    void ApplyMassProps();
    void ApplyFactors();
    btRigidBody& Bt() const;
    // The object's frame as Bullet last placed the body (its frame times the inverse principal pose).
    btTransform ObjectFrame() const;

    float _mass = 1.0f;
    float _drag = 0.0f;
    float _angularDrag = 0.05f;
    bool _useGravity = true;
    bool _isKinematic = false;
    float _sleepThreshold = 0.005f;
    ERigidBodyConstraints _constraints = ERigidBodyConstraints::None;

    // Managed by the world.
    PhysicsWorld* _world = nullptr;
    uint64_t _serial = 0;
    std::unique_ptr<btCompoundShape> _compound;  // the shape when the body has no or several colliders
    std::unique_ptr<PhysicsProxy> _proxy;  // kind Body
    std::vector<Collider*> _colliders;     // solid colliders by serial (= compound child index)
    btVector3 _localInertia{0, 0, 0};
    Pose _principal;   // the Bullet body's frame (centre of mass) relative to the object's frame
    Pose _lastPose;    // object pose last written or synced, to detect teleports
    uint64_t _poseCheckedAt = 0;  // as PhysicsProxy::poseCheckedAt, for _lastPose
    bool _massDirty = true;
    bool _hasPendingMove = false;
    Pose _pendingMove;
    Vector3 _preStepVelocity;
    float _lowEnergyTime = 0.0f;
};

}  // namespace engine
