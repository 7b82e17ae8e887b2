#pragma once
#include <vector>

#include "platform/scene/Behaviour.h"

namespace engine::ui {

class Toggle;

// Keeps at most one of its toggles on. Unless `allowSwitchOff`, exactly one stays on once the
// group has started: at Start the first enabled toggle is switched on when none is, and extra
// ones are switched off.
//
// Prefab fields: "allowSwitchOff".
class ToggleGroup : public Behaviour {
public:
    bool AllowSwitchOff() const { return _allowSwitchOff; }
    void SetAllowSwitchOff(bool v) { _allowSwitchOff = v; }

    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Ref<Toggle>>& Toggles() const { return _toggles; }
    // Switches every toggle off, also when switching off is not allowed.
    void SetAllTogglesOff(bool notify = true);
    void EnsureValidState();

    // Membership and notifications, called by Toggle.
    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    void NotifyToggleOn(Toggle* t, bool notify);
    bool IsSwitchingAllOff() const { return _switchingAllOff; }

    void Start() override;
    void Deserialize(FieldReader& reader) override;

private:
    bool _allowSwitchOff = false;
    bool _switchingAllOff = false;
    std::vector<Ref<Toggle>> _toggles;
};

}  // namespace engine::ui
