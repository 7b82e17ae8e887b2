#pragma once
#include "platform/math/Vector3.h"

namespace engine {

class Collider;
class RigidBody;
class SceneObject;

// Whether a query reports trigger colliders.
enum class EQueryTriggers { Ignore, Collide };

// The closest hit of a ray or sphere cast. `point` lies on the surface that was hit, `normal` is
// that surface's outward unit normal, `distance` is how far the ray origin (the sphere's centre)
// travelled before the hit.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    RigidBody* rigidbody = nullptr;   // the body the collider belongs to, if any
    SceneObject* gameObject = nullptr;  // the collider's object
};

}  // namespace engine
