#include "platform/ui/UIPointerInput.h"

#include "platform/input/Input.h"

namespace engine::ui {

PointerState UIPointerInput::FromInput(const Input& input, float uiWidth, float uiHeight) {
    PointerState p;
    p.down = input.GetMouseButton(0);
    p.pressedThisFrame = input.GetMouseButtonDown(0);
    p.releasedThisFrame = input.GetMouseButtonUp(0);
    Vector3 m = input.MousePosition();
    float sx = input.ScreenWidth() > 0 ? uiWidth / static_cast<float>(input.ScreenWidth()) : 1.0f;
    float sy = input.ScreenHeight() > 0 ? uiHeight / static_cast<float>(input.ScreenHeight()) : 1.0f;
    p.position = {m.x * sx, uiHeight - m.y * sy};
    return p;
}

}  // namespace engine::ui
