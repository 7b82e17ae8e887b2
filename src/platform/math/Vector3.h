/*
 * Supplies the 3D vector arithmetic that the quaternion, ray and physics code build on. Vectors
 * are passed and returned by value, so only the compound assignments and Normalize() change an
 * object. Helpers that divide by a length test for tiny or zero lengths first, while the plain /
 * operator does not.
 */
#pragma once
#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

// A 3D vector in world units. The world is y-up, left-handed like a table seen from the player:
// x to the right, z forward (away from the player).
struct Vector3 {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
    constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
    constexpr Vector3 operator-() const { return {-x, -y, -z}; }
    constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
    constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
    Vector3& operator+=(Vector3 o) { x += o.x; y += o.y; z += o.z; return *this; }
    Vector3& operator-=(Vector3 o) { x -= o.x; y -= o.y; z -= o.z; return *this; }
    Vector3& operator*=(float s) { x *= s; y *= s; z *= s; return *this; }
    // Exact comparison without tolerance: values that differ only by rounding are unequal.
    constexpr bool operator==(const Vector3&) const = default;

    float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float SqrMagnitude() const { return x * x + y * y + z * z; }
    // A vector of length 1e-5 or less gives the zero vector, so the result is not guaranteed to
    // have unit length.
    Vector3 Normalized() const {
        float m = Magnitude();
        return m > 1e-5f ? *this / m : Vector3{};
    }
    void Normalize() { *this = Normalized(); }

    static constexpr Vector3 Zero() { return {0, 0, 0}; }
    static constexpr Vector3 One() { return {1, 1, 1}; }
    static constexpr Vector3 Up() { return {0, 1, 0}; }
    static constexpr Vector3 Down() { return {0, -1, 0}; }
    static constexpr Vector3 Forward() { return {0, 0, 1}; }
    static constexpr Vector3 Back() { return {0, 0, -1}; }
    static constexpr Vector3 Right() { return {1, 0, 0}; }
    static constexpr Vector3 Left() { return {-1, 0, 0}; }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // The order of arguments sets the sign: Cross(Right(), Up()) is (0, 0, 1), which is Forward(),
    // and swapping them gives Back().
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return LerpUnclamped(a, b, Mathf::Clamp01(t)); }
    static constexpr Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    // Mirror `v` about the plane with unit normal `n`.
    static constexpr Vector3 Reflect(Vector3 v, Vector3 n) { return v - n * (2.0f * Dot(v, n)); }
    // Shortens v without turning it: (3, 4, 0) has length 5, so a maxLength of 2.5 scales it by
    // 0.5 to (1.5, 2, 0). Shorter vectors come back unchanged.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float m = v.Magnitude();
        return m > maxLength && m > 0.0f ? v * (maxLength / m) : v;
    }
    // Steps along the straight line without overshooting: from x = 0 to x = 10 with maxDelta 4,
    // repeated calls give 4, 8, then 10.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float m = d.Magnitude();
        // Returning target itself makes the last step land exactly, free of rounding, and keeps a
        // zero m out of the division below.
        if (m <= maxDelta || m == 0.0f) return target;
        return current + d / m * maxDelta;
    }
    // Unsigned angle between two vectors, in degrees.
    static float Angle(Vector3 a, Vector3 b) {
        // The product of both lengths, taken with one square root instead of two.
        float d = std::sqrt(a.SqrMagnitude() * b.SqrMagnitude());
        if (d < 1e-12f) return 0.0f;
        // Rounding can push the cosine of parallel vectors just past 1 or -1, where acos would
        // return NaN, hence the clamp.
        return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
    }
};

inline constexpr Vector3 operator*(float s, Vector3 v) { return v * s; }

}  // namespace engine
