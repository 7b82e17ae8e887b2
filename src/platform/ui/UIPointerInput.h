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
};

}  // namespace engine::ui
