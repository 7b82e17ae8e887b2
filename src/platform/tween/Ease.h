#pragma once
#include <optional>
#include <string_view>

namespace engine {

// Easing curves: progress 0..1 in, eased progress out. Every curve gives exactly 0 at 0 and exactly
// 1 at 1; the Back and Elastic curves leave [0, 1] in between (overshoot).
enum class EEase {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    OutBack,
    InBack,
    OutBounce,
    InSine,
    OutSine,
    InOutSine,
    OutElastic,
};

// `t` is clamped to [0, 1].
float EvaluateEase(EEase ease, float t);
// The enumerator's name ("OutBack"), for data files.
std::string_view EaseName(EEase ease);
std::optional<EEase> ParseEase(std::string_view name);

}  // namespace engine
