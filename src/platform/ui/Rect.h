#pragma once
#include <algorithm>

#include "platform/math/Vector2.h"

namespace engine::ui {

// Axis-aligned rectangle given by its two corners. Screen rectangles are in pixels with the origin
// at the top left and y growing downwards; layout rectangles are in canvas units with y up.
struct Rect {
    Vector2 min;
    Vector2 max;

    constexpr Rect() = default;
    constexpr Rect(Vector2 mn, Vector2 mx) : min(mn), max(mx) {}
    static constexpr Rect FromPositionSize(Vector2 position, Vector2 size) { return {position, position + size}; }

    constexpr float Width() const { return max.x - min.x; }
    constexpr float Height() const { return max.y - min.y; }
    constexpr Vector2 Size() const { return max - min; }
    constexpr Vector2 Center() const { return (min + max) * 0.5f; }
    constexpr bool Empty() const { return max.x <= min.x || max.y <= min.y; }
    // Half-open: a point on the max edge belongs to the neighbour.
    constexpr bool Contains(Vector2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
    Rect Intersect(const Rect& o) const {
        Rect r{{std::max(min.x, o.min.x), std::max(min.y, o.min.y)}, {std::min(max.x, o.max.x), std::min(max.y, o.max.y)}};
        if (r.max.x < r.min.x) r.max.x = r.min.x;
        if (r.max.y < r.min.y) r.max.y = r.min.y;
        return r;
    }
    constexpr bool operator==(const Rect&) const = default;
};

}  // namespace engine::ui
