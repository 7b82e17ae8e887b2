#pragma once
#include "platform/core/Event.h"
#include "platform/ui/Selectable.h"

namespace engine::ui {

// A push button. `OnClick()` is raised when a press that began on the button is released over it
// while it is interactable; a press that turns into a scroll drag does not click. With
// `punchScale` > 0 the button dips to (1 - punchScale) of its size and back over `punchDuration`
// seconds when pressed (a visual scale; the Transform's scale is left alone).
//
// Prefab fields: those of Selectable, "punchScale", "punchDuration".
class Button : public Selectable {
public:
    Event<>& OnClick() { return _onClick; }
    // Clicks from code (tests, the autoplay bot): raises OnClick when interactable.
    void Click();

    float PunchScale() const { return _punchScale; }
    void SetPunchScale(float s) { _punchScale = s; }
    float PunchDuration() const { return _punchDuration; }
    void SetPunchDuration(float d) { _punchDuration = d; }

    void OnPointerDown() override;
    void OnPointerClick() override;
    void Tick(float dt) override;
    void OnDisable() override;
    void Deserialize(FieldReader& reader) override;

private:
    Event<> _onClick;
    float _punchScale = 0.0f;
    float _punchDuration = 0.15f;
    float _punchTime = -1.0f;  // < 0: no punch running
};

}  // namespace engine::ui
