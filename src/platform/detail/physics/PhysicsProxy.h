#pragma once
// Internal to the physics layer: what a Bullet collision object stands for.
#include <cstdint>
#include <memory>

#include <BulletDynamics/Dynamics/btRigidBody.h>

#include "platform/physics/BulletMath.h"

namespace engine {

class Collider;
class RigidBody;

// Every Bullet object in the world is a btRigidBody whose user pointer is its PhysicsProxy.
//   Body     the compound of a RigidBody's solid colliders (its own object and the descendants that
//            have no body of their own);
//   Static   one solid collider without a body; promoted to a kinematic object the first time game
//            code moves it, so that it pushes what it moves into;
//   Trigger  one trigger collider, always a kinematic object without contact response. `body` is
//            the RigidBody it belongs to, if any (it then follows that body).
struct PhysicsProxy {
    enum class EKind : uint8_t { Body, Static, Trigger };

    EKind kind = EKind::Static;
    RigidBody* body = nullptr;
    Collider* collider = nullptr;
    std::unique_ptr<btRigidBody> object;
    int layer = 0;          // layer used by the pair filter; changed only by re-adding
    bool inWorld = false;
    bool promoted = false;  // a Static that has been moved and is now kinematic
    bool asleepAtStep = false;  // a Body: asleep when the last Bullet step began
    Pose lastPose;          // world pose of the Static/Trigger as last synced
    // Transform::ChangeCounter() when lastPose was last found equal to the collider's pose (0: not
    // since lastPose was set otherwise); while nothing in its transform chain changed after it
    // (and its centre did not change), the pose cannot differ.
    uint64_t poseCheckedAt = 0;

    // The body whose colliders this proxy carries or follows; null for a plain static collider.
    RigidBody* OwnerBody() const { return body; }
    // Whether the last Bullet step left every manifold of this object as it was: an object asleep
    // (or static) when the step began and still asleep after it was swept by no narrow phase
    // unless its partner was awake, and its island was neither solved nor woken. Triggers,
    // kinematic objects and promoted statics never sleep.
    bool QuietInStep() const {
        if (kind == EKind::Trigger || object->isActive()) return false;
        return kind != EKind::Body || asleepAtStep;
    }
};

}  // namespace engine
