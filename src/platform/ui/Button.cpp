/*
 * Raises the click event for interactable buttons and runs the press animation. OnPointerDown
 * starts the punch by zeroing its time, and Tick then drives the RectTransform's extra scale until
 * the duration is over.
 */
#include "platform/ui/Button.h"

#include <cmath>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/RectTransform.h"

namespace engine::ui {

void Button::Click() {
    if (IsInteractable()) _onClick.Invoke();
}

void Button::OnPointerDown() {
    Selectable::OnPointerDown();
    if (_punchScale > 0.0f && _punchDuration > 0.0f && IsInteractable()) _punchTime = 0.0f;
}

void Button::OnPointerClick() { Click(); }

void Button::Tick(float dt) {
    if (_punchTime < 0.0f) return;
    _punchTime += dt;
    auto* rt = GetComponent<RectTransform>();
    if (_punchTime >= _punchDuration) {
        _punchTime = -1.0f;
        if (rt) rt->SetExtraScale(1.0f);
        return;
    }
    // Half a sine wave: with a punch of 0.1 over 0.15 s, the scale is 0.9 at 0.075 s.
    if (rt) rt->SetExtraScale(1.0f - _punchScale * std::sin(Mathf::PI * _punchTime / _punchDuration));
}

// Keeps a punch cut short from leaving the button shrunk.
void Button::OnDisable() {
    _punchTime = -1.0f;
    if (auto* rt = GetComponent<RectTransform>()) rt->SetExtraScale(1.0f);
}

void Button::Deserialize(FieldReader& r) {
    Selectable::Deserialize(r);
    r.Field("punchScale", _punchScale);
    r.Field("punchDuration", _punchDuration);
}

ENGINE_REGISTER_COMPONENT(Button);

}  // namespace engine::ui
