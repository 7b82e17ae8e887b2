/*
 * Holds the member toggles and enforces how many may be on. Toggle::Set calls NotifyToggleOn,
 * which switches the others off through their own setters, so each updates its graphic and, if
 * asked, raises its event.
 */
#include "platform/ui/ToggleGroup.h"

#include <algorithm>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/ui/Toggle.h"

namespace engine::ui {

void ToggleGroup::RegisterToggle(Toggle* t) {
    if (std::find(_toggles.begin(), _toggles.end(), Ref<Toggle>(t)) == _toggles.end()) _toggles.push_back(t);
}

void ToggleGroup::UnregisterToggle(Toggle* t) {
    // Also drops references whose toggle no longer exists.
    std::erase_if(_toggles, [&](const Ref<Toggle>& r) { return r == t || !r; });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto& r : _toggles)
        if (Toggle* t = r.Get(); t && t->IsOn() && t->IsActiveAndEnabled()) out.push_back(t);
    return out;
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Iterates over a copy, because handlers raised by the switch may enable or disable toggles
    // and so change `_toggles`.
    for (auto& r : std::vector<Ref<Toggle>>(_toggles)) {
        Toggle* t = r.Get();
        if (!t || t == on || !t->IsOn()) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    // Toggle::Set reads this flag and lets even the last active toggle go off while it is raised.
    _switchingAllOff = true;
    for (auto& r : std::vector<Ref<Toggle>>(_toggles)) {
        if (Toggle* t = r.Get()) {
            if (notify)
                t->SetIsOn(false);
            else
                t->SetIsOnWithoutNotify(false);
        }
    }
    _switchingAllOff = false;
}

void ToggleGroup::EnsureValidState() {
    auto on = ActiveToggles();
    if (!_allowSwitchOff && on.empty()) {
        for (auto& r : _toggles)
            if (Toggle* t = r.Get(); t && t->IsActiveAndEnabled()) {
                t->SetIsOn(true);
                return;
            }
    }
    // The first one found stays on, so switching off the rest is not refused. With none or one on,
    // the loop does nothing.
    for (size_t i = 1; i < on.size(); ++i) on[i]->SetIsOn(false);
}

void ToggleGroup::Start() { EnsureValidState(); }

void ToggleGroup::Deserialize(FieldReader& r) {
    Behaviour::Deserialize(r);
    r.Field("allowSwitchOff", _allowSwitchOff);
}

ENGINE_REGISTER_COMPONENT(ToggleGroup);

}  // namespace engine::ui
