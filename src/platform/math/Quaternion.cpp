/*
 * Builds, applies and blends rotations held as quaternions, and converts them to and from Euler
 * angles in degrees. Rotating a vector and Slerp both expect unit length, so the builders
 * normalize their results or form them from a normalized axis. Euler and EulerAngles share one
 * axis order and must change together.
 */
#include "platform/math/Quaternion.h"

#include <cmath>

namespace engine {

// The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
Quaternion Quaternion::Euler(Vector3 d) {
    Quaternion qx = AngleAxis(d.x, Vector3::Right());
    Quaternion qy = AngleAxis(d.y, Vector3::Up());
    Quaternion qz = AngleAxis(d.z, Vector3::Forward());
    return (qy * qx * qz).Normalized();
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    Vector3 a = axis.Normalized();
    float h = degrees * Mathf::Deg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quaternion Quaternion::Normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return Identity();
    return {x / m, y / m, z / m, w / m};
}

// Equals q * v * conjugate(q) for a unit quaternion, at the cost of two cross products. (0, 0.707,
// 0, 0.707) turns (0, 0, 1) into (1, 0, 0).
Vector3 Quaternion::operator*(Vector3 v) const {
    Vector3 q{x, y, z};
    Vector3 t = Vector3::Cross(q, v) * 2.0f;
    return v + t * w + Vector3::Cross(q, t);
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    Vector3 f = forward.Normalized();
    if (f.SqrMagnitude() < 1e-12f) return Identity();
    Vector3 r = Vector3::Cross(up, f);
    // When up is parallel to f the cross product vanishes, so another axis stands in, and Right if
    // that is parallel too.
    if (r.SqrMagnitude() < 1e-12f) r = Vector3::Cross(Vector3::Forward(), f);
    if (r.SqrMagnitude() < 1e-12f) r = Vector3::Right();
    r.Normalize();
    Vector3 u = Vector3::Cross(f, r);
    // Rotation matrix columns r, u, f -> quaternion.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float trace = m00 + m11 + m22;
    Quaternion q;
    // Each branch divides by four times a component known to be large enough. A half turn has w =
    // 0 and trace -1, so it must take one of the others.
    if (trace > 0.0f) {
        float s = std::sqrt(trace + 1.0f) * 2.0f;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2.0f;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2.0f;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2.0f;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    t = Mathf::Clamp01(t);
    float d = Dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
    if (d < 0.0f) {
        b = {-b.x, -b.y, -b.z, -b.w};
        d = -d;
    }
    // Nearly equal inputs are blended linearly, since sin(theta) below would approach zero.
    if (d > 0.9995f) {
        return Quaternion{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t}
            .Normalized();
    }
    float theta = std::acos(d);
    float sa = std::sin((1.0f - t) * theta) / std::sin(theta);
    float sb = std::sin(t * theta) / std::sin(theta);
    return {a.x * sa + b.x * sb, a.y * sa + b.y * sb, a.z * sa + b.z * sb, a.w * sa + b.w * sb};
}

Vector3 Quaternion::EulerAngles() const {
    // Inverse of Euler(): q = qy * qx * qz.
    Vector3 f = *this * Vector3::Forward();
    Vector3 u = *this * Vector3::Up();
    // Rounding can push the value just past 1, where asin gives NaN.
    float pitch = std::asin(Mathf::Clamp(-f.y, -1.0f, 1.0f));
    float yaw = std::atan2(f.x, f.z);
    Quaternion noRoll = AngleAxis(yaw * Mathf::Rad2Deg, Vector3::Up()) * AngleAxis(pitch * Mathf::Rad2Deg, Vector3::Right());
    Vector3 u0 = noRoll * Vector3::Up();
    Vector3 r0 = noRoll * Vector3::Right();
    // Roll is the angle left between the actual up and the up that yaw and pitch alone would give.
    float roll = std::atan2(-Vector3::Dot(u, r0), Vector3::Dot(u, u0));
    auto wrap = [](float deg) { return deg < 0.0f ? deg + 360.0f : deg; };
    return {wrap(pitch * Mathf::Rad2Deg), wrap(yaw * Mathf::Rad2Deg), wrap(roll * Mathf::Rad2Deg)};
}

}  // namespace engine
