#pragma once
#include "platform/math/Color.h"
#include "platform/scene/Behaviour.h"
#include "platform/ui/Graphic.h"

namespace engine::ui {

enum class ESelectionTransition { None = 0, ColorTint = 1 };

// Base of the widgets the pointer operates (Button, Toggle). UISystem sends it the press, the
// release and the click. The colour transition tints the target graphic (by default the first
// graphic on the same object): normal, pressed while the pointer is down on it, disabled when
// not interactable (itself, or through a CanvasGroup above it).
//
// Prefab fields: "interactable", "transition" ("None" | "ColorTint"), "normalColor",
// "pressedColor", "disabledColor", "targetGraphic" (object path).
class Selectable : public Behaviour {
public:
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool v) { _interactable = v; }
    // Interactable, enabled, active, and no CanvasGroup above it says otherwise.
    bool IsInteractable() const;

    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* g) { _targetGraphic = g; }
    ESelectionTransition Transition() const { return _transition; }
    void SetTransition(ESelectionTransition t) { _transition = t; }
    Color NormalColor() const { return _normalColor; }
    void SetNormalColor(Color c) { _normalColor = c; }
    Color PressedColor() const { return _pressedColor; }
    void SetPressedColor(Color c) { _pressedColor = c; }
    Color DisabledColor() const { return _disabledColor; }
    void SetDisabledColor(Color c) { _disabledColor = c; }

    // True from a press on it until release, while the pointer stays over it.
    bool IsPressed() const { return _pointerDown && _pointerInside; }

    // Pointer notifications from UISystem.
    virtual void OnPointerDown();
    virtual void OnPointerUp();
    virtual void OnPointerClick() = 0;
    void SetPointerInside(bool inside) { _pointerInside = inside; }
    // Advances press animations by `dt` seconds; called by UISystem every update.
    virtual void Tick(float /*dt*/) {}
    // Applies the colour transition to the target graphic.
    void RefreshVisual();

    void Deserialize(FieldReader& reader) override;

private:
    bool _interactable = true;
    ESelectionTransition _transition = ESelectionTransition::ColorTint;
    Color _normalColor = Color::White();
    Color _pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color _disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    Ref<Graphic> _targetGraphic;
    bool _pointerDown = false;
    bool _pointerInside = false;
};

}  // namespace engine::ui
