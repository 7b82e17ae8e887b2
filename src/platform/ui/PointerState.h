#pragma once
#include "platform/math/Vector2.h"

namespace engine::ui {

// The primary pointer (touch 0 or the mouse) as the UI sees it in one frame. The caller fills it
// from the input system before UISystem::Update. A tap that both begins and ends within one frame
// has pressedThisFrame and releasedThisFrame set and down clear.
struct PointerState {
    bool down = false;               // held at the end of this frame
    bool pressedThisFrame = false;   // went down during this frame
    bool releasedThisFrame = false;  // went up (or was cancelled) during this frame
    Vector2 position;                // pixels, origin at the top left of the window
};

}  // namespace engine::ui
