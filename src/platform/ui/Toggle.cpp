/*
 * Flips an on/off state, shows it on a graphic and keeps it in step with an optional group. Clicks
 * and both public setters go through Set, which asks the group whether switching off is allowed
 * and tells it about switching on. Membership follows enabling and disabling.
 */
#include "platform/ui/Toggle.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/ToggleGroup.h"

namespace engine::ui {

void Toggle::Set(bool on, bool notify) {
    if (_isOn == on) return;
    ToggleGroup* g = IsActiveAndEnabled() ? _group.Get() : nullptr;
    if (g && !g->IsActiveAndEnabled()) g = nullptr;
    if (!on && g && !g->AllowSwitchOff() && !g->IsSwitchingAllOff()) {
        bool otherOn = false;
        for (Toggle* t : g->ActiveToggles()) otherOn |= t != this;
        if (!otherOn) return;
    }
    // Stored before the group is told: the others then switch off through Set too, and must find
    // this toggle already on or the last of them would refuse.
    _isOn = on;
    if (on && g) g->NotifyToggleOn(this, notify);
    RefreshGraphic();
    if (notify) _onValueChanged.Invoke(_isOn);
}

void Toggle::SetGraphic(Graphic* g) {
    _graphic = g;
    RefreshGraphic();
}

void Toggle::RefreshGraphic() {
    if (Graphic* g = _graphic.Get()) g->SetEnabled(_isOn);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (ToggleGroup* old = _group.Get()) old->UnregisterToggle(this);
    _group = group;
    if (group && IsActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (_isOn) group->NotifyToggleOn(this, true);
    }
}

void Toggle::OnPointerClick() {
    if (IsInteractable()) SetIsOn(!_isOn);
}

// Deserialize writes the state directly, without Set, so the graphic is matched to it here.
void Toggle::Awake() { RefreshGraphic(); }

void Toggle::OnEnable() {
    if (ToggleGroup* g = _group.Get()) g->RegisterToggle(this);
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = _group.Get()) g->UnregisterToggle(this);
}

void Toggle::Deserialize(FieldReader& r) {
    Selectable::Deserialize(r);
    r.Field("isOn", _isOn);
    r.ComponentRef("graphic", _graphic);
    r.ComponentRef("group", _group);
}

ENGINE_REGISTER_COMPONENT(Toggle);

}  // namespace engine::ui
