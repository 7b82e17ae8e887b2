#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

class ToggleGroup;

// An on/off switch. A click flips it. `OnValueChanged()` is raised with the new value whenever the
// value changes through SetIsOn or a click (never when it stays the same). The `graphic` (the
// check mark) is enabled exactly while the toggle is on. In a group, switching one on switches
// the others off first; switching off the only one that is on is refused unless the group allows
// it (nothing changes and nothing is raised).
//
// Prefab fields: those of Selectable, "isOn", "graphic" (object path), "group" (object path of a
// ToggleGroup).
class Toggle : public Selectable {
public:
    bool IsOn() const { return _isOn; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    Event<bool>& OnValueChanged() { return _onValueChanged; }

    Graphic* GetGraphic() const { return _graphic.Get(); }
    void SetGraphic(Graphic* g);
    ToggleGroup* Group() const { return _group.Get(); }
    // Leaves the old group and joins `group` (null: none).
    void SetGroup(ToggleGroup* group);

    void OnPointerClick() override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(FieldReader& reader) override;

private:
    void Set(bool on, bool notify);
    void RefreshGraphic();

    bool _isOn = true;
    Event<bool> _onValueChanged;
    Ref<Graphic> _graphic;
    Ref<ToggleGroup> _group;
};

}  // namespace engine::ui
