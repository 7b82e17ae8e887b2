#pragma once
#include "platform/scene/Behaviour.h"

namespace engine::ui {

class Toggle;

// Scene wiring of a toggle to an object: `target` is shown exactly while the toggle is on (hidden
// while on with `invert`). Follows every value change and takes the toggle's state when enabled.
// The toggle is the one on this object unless `toggle` names another.
//
// Prefab fields: "toggle" (object path), "target" (object path), "invert".
class ToggleActiveBinding : public Behaviour {
public:
    Toggle* GetToggle() const { return _toggle.Get(); }
    void SetToggle(Toggle* t);
    SceneObject* Target() const { return _target.Get(); }
    void SetTarget(SceneObject* o) { _target = o; }
    bool Invert() const { return _invert; }
    void SetInvert(bool v) { _invert = v; }

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Deserialize(FieldReader& reader) override;

private:
    void OnValueChanged(bool on);
    void Subscribe();
    void Unsubscribe();

    Ref<Toggle> _toggle;
    Ref<SceneObject> _target;
    bool _invert = false;
    bool _subscribed = false;
};

}  // namespace engine::ui
