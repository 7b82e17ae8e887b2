#pragma once
#include <algorithm>

#include "platform/math/Vector3.h"

namespace engine {

// Axis-aligned box by its corners. An empty box (no point added) has min > max.
struct Bounds {
    Vector3 min{1e30f, 1e30f, 1e30f};
    Vector3 max{-1e30f, -1e30f, -1e30f};

    bool Empty() const { return min.x > max.x; }
    Vector3 Center() const { return (min + max) * 0.5f; }
    Vector3 Size() const { return Empty() ? Vector3{} : max - min; }
    Vector3 Extents() const { return Size() * 0.5f; }
    void Encapsulate(Vector3 p) {
        min = {std::min(min.x, p.x), std::min(min.y, p.y), std::min(min.z, p.z)};
        max = {std::max(max.x, p.x), std::max(max.y, p.y), std::max(max.z, p.z)};
    }
};

}  // namespace engine
