/*
 * Converts pointer positions between Input's pixels, with y going up, and the UI's space, with y
 * going down. FromInput scales and then flips; ToInput flips and then scales, so the two undo each
 * other for the same sizes.
 */
#include "platform/ui/UIPointerInput.h"

#include <imgui.h>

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
    // With an 800 x 600 UI on a 1600 x 1200 screen, (400, 300) becomes (200, 600 - 150) = (200,
    // 450).
    p.position = {m.x * sx, uiHeight - m.y * sy};
    return p;
}

Vector2 UIPointerInput::ToInput(const Input& input, Vector2 uiPoint, float uiWidth, float uiHeight) {
    float sx = input.ScreenWidth() > 0 && uiWidth > 0.0f ? static_cast<float>(input.ScreenWidth()) / uiWidth : 1.0f;
    float sy = input.ScreenHeight() > 0 && uiHeight > 0.0f ? static_cast<float>(input.ScreenHeight()) / uiHeight : 1.0f;
    return {uiPoint.x * sx, (uiHeight - uiPoint.y) * sy};
}

Vector2 UIPointerInput::ToInput(const Input& input, Vector2 uiPoint) {
    // When no display size replaces these, both scales are 1 and only y is flipped.
    float w = static_cast<float>(input.ScreenWidth()), h = static_cast<float>(input.ScreenHeight());
    if (ImGui::GetCurrentContext()) {
        ImVec2 display = ImGui::GetIO().DisplaySize;
        if (display.x > 0.0f && display.y > 0.0f) {
            w = display.x;
            h = display.y;
        }
    }
    return ToInput(input, uiPoint, w, h);
}

}  // namespace engine::ui
