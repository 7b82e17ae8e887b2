/*
 * Tracks whether the pointer is pressing a widget and turns that, together with its interactable
 * state, into a tint on one graphic. The press handlers only store flags, so a colour change shows
 * when RefreshVisual next runs and reads them through IsPressed.
 */
#include "platform/ui/Selectable.h"

#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "detail/ui/UIFields.h"

namespace engine::ui {

bool Selectable::IsInteractable() const {
    return _interactable && IsActiveAndEnabled() && CanvasGroup::InteractableOf(GetGameObject());
}

Graphic* Selectable::TargetGraphic() const {
    if (Graphic* g = _targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown() {
    _pointerDown = true;
    _pointerInside = true;
}

void Selectable::OnPointerUp() {
    _pointerDown = false;
    _pointerInside = false;
}

void Selectable::RefreshVisual() {
    Graphic* g = TargetGraphic();
    if (!g) return;
    if (_transition == ESelectionTransition::None) {
        // White removes a tint left from before the transition was switched to None.
        g->SetTint(Color::White());
        return;
    }
    // Disabled wins over pressed: a widget that becomes non-interactable during a press takes the
    // disabled colour although both pointer flags are still set.
    g->SetTint(!IsInteractable() ? _disabledColor : IsPressed() ? _pressedColor : _normalColor);
}

void Selectable::Deserialize(FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("interactable", _interactable);
    ReadEnumField(r, "transition", _transition, {"None", "ColorTint"});
    r.Field("normalColor", _normalColor);
    r.Field("pressedColor", _pressedColor);
    r.Field("disabledColor", _disabledColor);
    r.ComponentRef("targetGraphic", _targetGraphic);
}

}  // namespace engine::ui
