#pragma once
#include "platform/ui/PointerState.h"

namespace engine {
class Input;
}

namespace engine::ui {

// The UI's view of the primary pointer, read from touch 0 of the scene's Input (the mouse's
// left button follows it on a desktop).
class UIPointerInput {
public:
    // Input measures pixels from the bottom-left of its screen size; the UI measures from the top
    // left of a space `uiWidth` x `uiHeight` (ImGui's display size), which may differ from Input's
    // screen size on high-density displays, so positions are scaled. An Input without a screen
    // size passes positions through flipped against `uiHeight`.
    static PointerState FromInput(const Input& input, float uiWidth, float uiHeight);

    // The inverse: where a touch on UI point `uiPoint` lies in Input's pixels. Tools that tap a
    // button by its laid-out rectangle use it, so the tap lands on the button at any density.
    static Vector2 ToInput(const Input& input, Vector2 uiPoint, float uiWidth, float uiHeight);
    // ... for the UI as AppUI lays it out: at ImGui's display size (none yet: Input's size).
    static Vector2 ToInput(const Input& input, Vector2 uiPoint);
};

}  // namespace engine::ui
