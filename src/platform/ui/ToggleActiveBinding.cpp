/*
 * Shows or hides a target object according to a toggle's state. Changes arrive through the
 * toggle's event, and enabling applies the current state directly through the same handler. The
 * subscription flag keeps subscribing and unsubscribing paired.
 */
#include "platform/ui/ToggleActiveBinding.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"

namespace engine::ui {

ENGINE_REGISTER_COMPONENT(ToggleActiveBinding);

void ToggleActiveBinding::SetToggle(Toggle* t) {
    // Must come before the assignment, because Unsubscribe removes the handler from whichever
    // toggle is stored.
    Unsubscribe();
    _toggle = t;
    if (IsActiveAndEnabled()) Subscribe();
}

void ToggleActiveBinding::Subscribe() {
    // A second subscription would not be matched by the single removal in Unsubscribe.
    if (_subscribed) return;
    if (Toggle* t = _toggle.Get()) {
        t->OnValueChanged() += Delegate<void(bool)>(this, &ToggleActiveBinding::OnValueChanged);
        _subscribed = true;
    }
}

void ToggleActiveBinding::Unsubscribe() {
    if (!_subscribed) return;
    // The toggle may already be gone; the flag is cleared either way.
    if (Toggle* t = _toggle.Get())
        t->OnValueChanged() -= Delegate<void(bool)>(this, &ToggleActiveBinding::OnValueChanged);
    _subscribed = false;
}

void ToggleActiveBinding::Awake() {
    if (!_toggle) _toggle = GetGameObject()->GetComponent<Toggle>();
    // Subscribed for the component's whole life: the toggle may switch while this object is
    // hidden (a panel's own toggle), and the target must still follow.
    Subscribe();
}

void ToggleActiveBinding::OnEnable() {
    if (Toggle* t = _toggle.Get()) OnValueChanged(t->IsOn());
}

void ToggleActiveBinding::OnDestroy() {
    Unsubscribe();
}

void ToggleActiveBinding::OnValueChanged(bool on) {
    // Inverts when `_invert` is set: on with invert gives false, so the target is hidden.
    if (SceneObject* o = _target.Get()) o->SetActive(on != _invert);
}

void ToggleActiveBinding::Deserialize(FieldReader& r) {
    Behaviour::Deserialize(r);
    r.ComponentRef("toggle", _toggle);
    r.ObjectRef("target", _target);
    r.Field("invert", _invert);
}

}  // namespace engine::ui
