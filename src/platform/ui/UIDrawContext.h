#pragma once

struct ImDrawList;

namespace engine::ui {

class UISystem;

// What a graphic needs while drawing: the target draw list, the system that resolves textures and
// fonts (and reports missing ones), the alpha inherited from canvas groups above it and the
// canvas scale (pixels per canvas unit, before transform scales).
struct UIDrawContext {
    ImDrawList* drawList = nullptr;
    UISystem* system = nullptr;
    float alpha = 1.0f;
    float canvasScale = 1.0f;
};

}  // namespace engine::ui
