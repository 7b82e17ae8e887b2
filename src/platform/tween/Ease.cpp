/*
 * Turns linear progress into eased progress, and maps curves to their text names and back.
 * EvaluateEase settles both ends before its switch, so the formulas handle only values strictly
 * between 0 and 1. EaseName and ParseEase search one table, which keeps the two directions in
 * agreement.
 */
#include "platform/tween/Ease.h"

#include <array>
#include <cmath>
#include <utility>

#include "platform/math/Mathf.h"

namespace engine {

namespace {

// A new enumerator needs a row here and a larger array size; without a row EaseName returns "?"
// and ParseEase cannot find it.
constexpr std::array<std::pair<EEase, std::string_view>, 14> EaseNames{{
    {EEase::Linear, "Linear"},
    {EEase::InQuad, "InQuad"},
    {EEase::OutQuad, "OutQuad"},
    {EEase::InOutQuad, "InOutQuad"},
    {EEase::InCubic, "InCubic"},
    {EEase::OutCubic, "OutCubic"},
    {EEase::InOutCubic, "InOutCubic"},
    {EEase::OutBack, "OutBack"},
    {EEase::InBack, "InBack"},
    {EEase::OutBounce, "OutBounce"},
    {EEase::InSine, "InSine"},
    {EEase::OutSine, "OutSine"},
    {EEase::InOutSine, "InOutSine"},
    {EEase::OutElastic, "OutElastic"},
}};

// Overshoot of the Back curves (about 10 %).
constexpr float BackOvershoot = 1.70158f;

// Four arcs of one parabola that meet at 1. As d squared equals n, the first reaches 1 at t = 1/d;
// the later ones dip to 0.75, 0.9375 and 0.984375 halfway through their spans.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

}  // namespace

float EvaluateEase(EEase ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    // The formula of OutElastic alone would give about 1.0005 at t = 1: 2^-10 times 0.5, added to
    // 1.
    if (t >= 1.0f) return 1.0f;
    const float pi = Mathf::PI;
    switch (ease) {
        case EEase::Linear:
            return t;
        case EEase::InQuad:
            return t * t;
        case EEase::OutQuad:
            return 1.0f - (1.0f - t) * (1.0f - t);
        case EEase::InOutQuad:
            return t < 0.5f ? 2.0f * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 2.0f) / 2.0f;
        case EEase::InCubic:
            return t * t * t;
        case EEase::OutCubic:
            return 1.0f - std::pow(1.0f - t, 3.0f);
        case EEase::InOutCubic:
            return t < 0.5f ? 4.0f * t * t * t : 1.0f - std::pow(-2.0f * t + 2.0f, 3.0f) / 2.0f;
        case EEase::OutBack: {
            // u runs from -1 to 0. At t = 0.5 the result is 1 - 0.338 + 0.425, about 1.088.
            float u = t - 1.0f;
            return 1.0f + (BackOvershoot + 1.0f) * u * u * u + BackOvershoot * u * u;
        }
        case EEase::InBack:
            return (BackOvershoot + 1.0f) * t * t * t - BackOvershoot * t * t;
        case EEase::OutBounce:
            return OutBounce(t);
        case EEase::InSine:
            return 1.0f - std::cos(t * pi / 2.0f);
        case EEase::OutSine:
            return std::sin(t * pi / 2.0f);
        case EEase::InOutSine:
            return -(std::cos(pi * t) - 1.0f) / 2.0f;
        case EEase::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((10.0f * t - 0.75f) * (2.0f * pi / 3.0f)) + 1.0f;
    }
    return t;
}

std::string_view EaseName(EEase ease) {
    for (auto& [e, n] : EaseNames)
        if (e == ease) return n;
    return "?";
}

std::optional<EEase> ParseEase(std::string_view name) {
    for (auto& [e, n] : EaseNames)
        if (n == name) return e;
    return std::nullopt;
}

}  // namespace engine
