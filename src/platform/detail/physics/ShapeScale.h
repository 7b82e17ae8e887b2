#pragma once
// Internal helpers for building scaled Bullet shapes.
#include <algorithm>
#include <cmath>

#include <BulletCollision/CollisionShapes/btConvexInternalShape.h>

#include "platform/math/Vector3.h"

namespace engine::ShapeScale {

// Smallest size a shape is built with, so that degenerate data never reaches Bullet.
inline constexpr float MinSize = 1e-4f;
inline constexpr float DefaultMargin = 0.04f;

inline float Positive(float v) { return std::max(std::fabs(v), MinSize); }
inline Vector3 Abs(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
inline float MaxAxis(Vector3 s) { return std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}); }
inline float MaxXZ(Vector3 s) { return std::max(std::fabs(s.x), std::fabs(s.z)); }

// Box-like shapes keep their outer size and round their edges by the margin: keep the margin well
// below the smallest half extent so small pieces stay sharp.
inline void FitMargin(btConvexInternalShape& shape, float smallestHalfExtent) {
    shape.setMargin(std::min(DefaultMargin, 0.2f * smallestHalfExtent));
}

}  // namespace engine::ShapeScale
