#pragma once
#include <array>

#include "platform/math/Quaternion.h"
#include "platform/math/Vector3.h"

namespace engine {

struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
};

// 4x4 matrix stored column-major (m[column * 4 + row]), the layout OpenGL uniforms take.
// Points are column vectors: M * p.
struct Matrix4x4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& At(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float At(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* Data() const { return m.data(); }

    static Matrix4x4 Identity() { return {}; }
    static Matrix4x4 Translate(Vector3 t);
    static Matrix4x4 Scale(Vector3 s);
    static Matrix4x4 Rotate(Quaternion q);
    static Matrix4x4 TRS(Vector3 t, Quaternion r, Vector3 s);
    // OpenGL clip-space projections of a right-handed view space looking down -z; depth -1..1.
    // `fovY` in degrees.
    static Matrix4x4 Perspective(float fovY, float aspect, float zNear, float zFar);
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    Matrix4x4 operator*(const Matrix4x4& o) const;
    Vector4 operator*(Vector4 v) const;
    // Full projective transform (divides by w).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform, ignoring the last row.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    Vector3 MultiplyVector(Vector3 v) const;
    Matrix4x4 Transpose() const;
    // General inverse; the identity for a singular matrix.
    Matrix4x4 Inverse() const;
};

}  // namespace engine
