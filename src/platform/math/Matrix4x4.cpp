/*
 * Builds, combines, applies and inverts 4x4 transforms. A new matrix starts as the identity, so
 * most builders write only the entries that differ from it. In a product the right-hand matrix
 * acts on the point first. Of the methods that apply a matrix to a Vector3, one divides by w, one
 * assumes an affine matrix and one leaves out translation, so the choice depends on how the matrix
 * was built.
 */
#include "platform/math/Matrix4x4.h"

#include <cmath>

#include "platform/math/Mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::Translate(Vector3 t) {
    Matrix4x4 r;
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

Matrix4x4 Matrix4x4::Scale(Vector3 s) {
    Matrix4x4 r;
    r.At(0, 0) = s.x;
    r.At(1, 1) = s.y;
    r.At(2, 2) = s.z;
    return r;
}

// The columns of a rotation matrix are the rotated axes, so turning the three unit axes by q gives
// the whole matrix.
Matrix4x4 Matrix4x4::Rotate(Quaternion q) {
    Matrix4x4 r;
    Vector3 c0 = q * Vector3::Right(), c1 = q * Vector3::Up(), c2 = q * Vector3::Forward();
    r.At(0, 0) = c0.x; r.At(1, 0) = c0.y; r.At(2, 0) = c0.z;
    r.At(0, 1) = c1.x; r.At(1, 1) = c1.y; r.At(2, 1) = c1.z;
    r.At(0, 2) = c2.x; r.At(1, 2) = c2.y; r.At(2, 2) = c2.z;
    return r;
}

// Gives the same matrix as Translate * Rotate * Scale without the two products: each rotation
// column is multiplied by its axis scale. A point is scaled, then rotated, then moved: with no
// rotation, scale 2 and t = (5, 0, 0), point (1, 0, 0) goes to (7, 0, 0).
Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    Matrix4x4 r = Rotate(q);
    for (int row = 0; row < 3; ++row) {
        r.At(row, 0) *= s.x;
        r.At(row, 1) *= s.y;
        r.At(row, 2) *= s.z;
    }
    r.At(0, 3) = t.x;
    r.At(1, 3) = t.y;
    r.At(2, 3) = t.z;
    return r;
}

// Needs a non-zero aspect and n different from f. With n = 1 and f = 3 the depth entries are -2
// and -3, so z = -1 maps to -1 and z = -3 to 3 / 3 = 1.
Matrix4x4 Matrix4x4::Perspective(float fovY, float aspect, float n, float f) {
    float t = 1.0f / std::tan(fovY * Mathf::Deg2Rad * 0.5f);
    Matrix4x4 r;
    // Clears the identity's diagonal, because the last entry must be 0 for w to be exactly -z.
    r.m.fill(0.0f);
    r.At(0, 0) = t / aspect;
    r.At(1, 1) = t;
    r.At(2, 2) = -(f + n) / (f - n);
    r.At(2, 3) = -2.0f * f * n / (f - n);
    r.At(3, 2) = -1.0f;
    return r;
}

// Maps each range linearly onto -1..1: l = 0 and rt = 100 give factor 0.02 and offset -1. The last
// row stays that of the identity, so w remains 1. Opposite limits must differ.
Matrix4x4 Matrix4x4::Ortho(float l, float rt, float b, float t, float n, float f) {
    Matrix4x4 r;
    r.At(0, 0) = 2.0f / (rt - l);
    r.At(1, 1) = 2.0f / (t - b);
    r.At(2, 2) = -2.0f / (f - n);
    r.At(0, 3) = -(rt + l) / (rt - l);
    r.At(1, 3) = -(t + b) / (t - b);
    r.At(2, 3) = -(f + n) / (f - n);
    return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int rr = 0; rr < 4; ++rr) {
            float s = 0.0f;
            for (int k = 0; k < 4; ++k) s += At(rr, k) * o.At(k, c);
            r.At(rr, c) = s;
        }
    return r;
}

Vector4 Matrix4x4::operator*(Vector4 v) const {
    auto row = [&](int i) { return At(i, 0) * v.x + At(i, 1) * v.y + At(i, 2) * v.z + At(i, 3) * v.w; };
    return {row(0), row(1), row(2), row(3)};
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector4 v = *this * Vector4{p.x, p.y, p.z, 1.0f};
    // Replaces a w near zero, of either sign, so the division cannot be by zero; such points come
    // out with very large coordinates.
    float w = std::fabs(v.w) > 1e-12f ? v.w : 1e-12f;
    return {v.x / w, v.y / w, v.z / w};
}

// Matches MultiplyPoint only when the last row is (0, 0, 0, 1), as after TRS; a Perspective matrix
// needs the divide.
Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {At(0, 0) * p.x + At(0, 1) * p.y + At(0, 2) * p.z + At(0, 3),
            At(1, 0) * p.x + At(1, 1) * p.y + At(1, 2) * p.z + At(1, 3),
            At(2, 0) * p.x + At(2, 1) * p.y + At(2, 2) * p.z + At(2, 3)};
}

// Leaves out the fourth column, so a direction is rotated and scaled but not moved. Its length is
// not restored.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {At(0, 0) * v.x + At(0, 1) * v.y + At(0, 2) * v.z, At(1, 0) * v.x + At(1, 1) * v.y + At(1, 2) * v.z,
            At(2, 0) * v.x + At(2, 1) * v.y + At(2, 2) * v.z};
}

Matrix4x4 Matrix4x4::Transpose() const {
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) r.At(i, j) = At(j, i);
    return r;
}

Matrix4x4 Matrix4x4::Inverse() const {
    // Cofactor expansion (column-major layout as in the classic MESA routine).
    const auto& a = m;
    // Filled with the adjugate, the transposed cofactors; dividing it by the determinant gives the
    // inverse.
    std::array<float, 16> inv{};
    inv[0] = a[5] * a[10] * a[15] - a[5] * a[11] * a[14] - a[9] * a[6] * a[15] + a[9] * a[7] * a[14] + a[13] * a[6] * a[11] - a[13] * a[7] * a[10];
    inv[4] = -a[4] * a[10] * a[15] + a[4] * a[11] * a[14] + a[8] * a[6] * a[15] - a[8] * a[7] * a[14] - a[12] * a[6] * a[11] + a[12] * a[7] * a[10];
    inv[8] = a[4] * a[9] * a[15] - a[4] * a[11] * a[13] - a[8] * a[5] * a[15] + a[8] * a[7] * a[13] + a[12] * a[5] * a[11] - a[12] * a[7] * a[9];
    inv[12] = -a[4] * a[9] * a[14] + a[4] * a[10] * a[13] + a[8] * a[5] * a[14] - a[8] * a[6] * a[13] - a[12] * a[5] * a[10] + a[12] * a[6] * a[9];
    inv[1] = -a[1] * a[10] * a[15] + a[1] * a[11] * a[14] + a[9] * a[2] * a[15] - a[9] * a[3] * a[14] - a[13] * a[2] * a[11] + a[13] * a[3] * a[10];
    inv[5] = a[0] * a[10] * a[15] - a[0] * a[11] * a[14] - a[8] * a[2] * a[15] + a[8] * a[3] * a[14] + a[12] * a[2] * a[11] - a[12] * a[3] * a[10];
    inv[9] = -a[0] * a[9] * a[15] + a[0] * a[11] * a[13] + a[8] * a[1] * a[15] - a[8] * a[3] * a[13] - a[12] * a[1] * a[11] + a[12] * a[3] * a[9];
    inv[13] = a[0] * a[9] * a[14] - a[0] * a[10] * a[13] - a[8] * a[1] * a[14] + a[8] * a[2] * a[13] + a[12] * a[1] * a[10] - a[12] * a[2] * a[9];
    inv[2] = a[1] * a[6] * a[15] - a[1] * a[7] * a[14] - a[5] * a[2] * a[15] + a[5] * a[3] * a[14] + a[13] * a[2] * a[7] - a[13] * a[3] * a[6];
    inv[6] = -a[0] * a[6] * a[15] + a[0] * a[7] * a[14] + a[4] * a[2] * a[15] - a[4] * a[3] * a[14] - a[12] * a[2] * a[7] + a[12] * a[3] * a[6];
    inv[10] = a[0] * a[5] * a[15] - a[0] * a[7] * a[13] - a[4] * a[1] * a[15] + a[4] * a[3] * a[13] + a[12] * a[1] * a[7] - a[12] * a[3] * a[5];
    inv[14] = -a[0] * a[5] * a[14] + a[0] * a[6] * a[13] + a[4] * a[1] * a[14] - a[4] * a[2] * a[13] - a[12] * a[1] * a[6] + a[12] * a[2] * a[5];
    inv[3] = -a[1] * a[6] * a[11] + a[1] * a[7] * a[10] + a[5] * a[2] * a[11] - a[5] * a[3] * a[10] - a[9] * a[2] * a[7] + a[9] * a[3] * a[6];
    inv[7] = a[0] * a[6] * a[11] - a[0] * a[7] * a[10] - a[4] * a[2] * a[11] + a[4] * a[3] * a[10] + a[8] * a[2] * a[7] - a[8] * a[3] * a[6];
    inv[11] = -a[0] * a[5] * a[11] + a[0] * a[7] * a[9] + a[4] * a[1] * a[11] - a[4] * a[3] * a[9] - a[8] * a[1] * a[7] + a[8] * a[3] * a[5];
    inv[15] = a[0] * a[5] * a[10] - a[0] * a[6] * a[9] - a[4] * a[1] * a[10] + a[4] * a[2] * a[9] + a[8] * a[1] * a[6] - a[8] * a[2] * a[5];
    // Expands along the first column, reusing the cofactors already computed.
    float det = a[0] * inv[0] + a[1] * inv[4] + a[2] * inv[8] + a[3] * inv[12];
    // The limit is absolute, so a very small scale also counts as singular: a uniform 1e-7 has
    // determinant 1e-21 and returns the identity.
    if (std::fabs(det) < 1e-20f) return Identity();
    Matrix4x4 r;
    for (size_t i = 0; i < 16; ++i) r.m[i] = inv[i] / det;
    return r;
}

}  // namespace engine
