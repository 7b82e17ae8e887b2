#pragma once
#include <cstdint>

#include "platform/math/Color.h"
#include "platform/scene/Component.h"
#include "platform/ui/Rect.h"
#include "platform/ui/UIDrawContext.h"

namespace engine::ui {

class RectTransform;

// Base of everything the UI draws (Image, RawImage, Text). A graphic draws into its object's
// RectTransform rect and, when `raycastTarget` is set, is what the hit test finds.
//
// Prefab fields shared by all graphics: "color" ([r,g,b,a] or "#RRGGBB(AA)"), "raycastTarget".
class Graphic : public Component {
public:
    Color GetColor() const { return _color; }
    void SetColor(Color c) { _color = c; }
    bool RaycastTarget() const { return _raycastTarget; }
    void SetRaycastTarget(bool v) { _raycastTarget = v; }

    // Multiplier applied on top of the colour by a button's or toggle's colour transition.
    Color Tint() const { return _tint; }
    void SetTint(Color c) { _tint = c; }

    RectTransform* GetRectTransform() const;
    // Screen rectangle from the last layout pass; empty without a RectTransform.
    Rect ScreenRect() const;

    // Draws into ctx.drawList; called by UISystem::Draw for active, enabled graphics.
    virtual void Draw(const UIDrawContext& ctx) = 0;

    void Deserialize(FieldReader& reader) override;

protected:
    explicit Graphic(bool raycastTarget = true) : _raycastTarget(raycastTarget) {}
    // Colour times tint, alpha times the inherited alpha, packed for ImGui.
    uint32_t PackedColor(const UIDrawContext& ctx) const;

private:
    Color _color = Color::White();
    Color _tint = Color::White();
    bool _raycastTarget;
};

}  // namespace engine::ui
