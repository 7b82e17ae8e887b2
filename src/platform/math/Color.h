/*
 * Holds a float colour and converts it from packed RGB and to packed 8-bit ABGR.
 */
#pragma once
#include <cstdint>

#include "platform/math/Mathf.h"

namespace engine {

// Linear RGBA colour, components 0..1.
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    constexpr bool operator==(const Color&) const = default;

    static Color Lerp(Color x, Color y, float t) {
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    // 0xRRGGBB or 0xRRGGBBAA written as "#RRGGBB" / "#RRGGBBAA" in data files.
    static constexpr Color FromRgb(uint32_t rgb, float alpha = 1.0f) {
        // Reads only the low 24 bits; alpha comes from the second argument. 0xFF8000 gives about
        // (1, 0.502, 0).
        return {((rgb >> 16) & 0xff) / 255.0f, ((rgb >> 8) & 0xff) / 255.0f, (rgb & 0xff) / 255.0f, alpha};
    }
    uint32_t ToAbgr8() const {
        // Adding 0.5 rounds to nearest, so 0.5 becomes 128. Clamping first keeps each value within
        // its own byte.
        auto c = [](float v) { return static_cast<uint32_t>(Mathf::Clamp01(v) * 255.0f + 0.5f); };
        // Red lands in the lowest byte: opaque red is 0xff0000ff.
        return c(r) | (c(g) << 8) | (c(b) << 16) | (c(a) << 24);
    }
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

}  // namespace engine
