#pragma once
#include <optional>
#include <string_view>

#include "platform/math/Vector2.h"

namespace engine {

// Phase of a touch in the current frame.
//   Began       the finger went down this frame (position is where it went down, delta is zero);
//   Moved       the finger moved this frame;
//   Stationary  the finger is down and did not move this frame;
//   Ended       the finger was lifted this frame (the touch is gone next frame);
//   Canceled    the system took the touch away this frame (focus loss); gone next frame.
enum class ETouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen. Positions are in screen pixels with the origin at the bottom-left
// corner of the window, x to the right and y up; (ScreenWidth, ScreenHeight) is the top-right.
struct Touch {
    // Stays the same for the whole life of the touch; the first finger down is 0, a second
    // finger while the first is down is 1, and so on (the smallest free number is reused).
    int fingerId = 0;
    Vector2 position;
    // Movement since the previous frame, pixels.
    Vector2 deltaPosition;
    ETouchPhase phase = ETouchPhase::Began;
};

// "Began", "Moved", "Stationary", "Ended", "Canceled".
std::string_view TouchPhaseName(ETouchPhase phase);
std::optional<ETouchPhase> ParseTouchPhase(std::string_view name);

}  // namespace engine
