#pragma once
// Conversions between engine math and Bullet math; internal to the physics layer.
#include <LinearMath/btQuaternion.h>
#include <LinearMath/btTransform.h>
#include <LinearMath/btVector3.h>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }

// A rigid pose (no scale) in engine types, compared exactly to detect moves made by game code.
struct Pose {
    Vector3 position;
    Quaternion rotation;
    bool operator==(const Pose&) const = default;
    btTransform ToBt() const { return btTransform(engine::ToBt(rotation), engine::ToBt(position)); }
    static Pose FromBt(const btTransform& t) { return {engine::FromBt(t.getOrigin()), engine::FromBt(t.getRotation())}; }
};

}  // namespace engine
