#pragma once
#include "screens/UIBase.h"

namespace engine::ui {
class Toggle;
}

// The settings gear with its drop-down panel of three switches: vibration, sound, music. The
// panel (OptionRoot) follows the gear toggle through the scene's wiring (a ToggleActiveBinding);
// any press that begins off the UI switches the gear off. Never closed.
//
// Scene data: "Tog_Setting", "Tog_Vibrate", "Tog_Sound", "Tog_Music" (toggles), "OptionRoot"
// (the panel) — object paths inside the screen.
class SettingUI : public UIBase {
public:
    static constexpr const char* NAME = "SettingUI";

    engine::Ref<engine::ui::Toggle> Tog_Setting;
    engine::Ref<engine::ui::Toggle> Tog_Vibrate;
    engine::Ref<engine::ui::Toggle> Tog_Sound;
    engine::Ref<engine::ui::Toggle> Tog_Music;
    engine::Ref<engine::SceneObject> OptionRoot;

    void Init() override;
    void Open() override;
    void Update() override;

    void TogEvnt_Setting(bool state);
    void TogEvnt_Vibrate(bool state);
    void TogEvnt_Sound(bool state);
    void TogEvnt_Music(bool state);

    void OnDestroy() override;
    void Deserialize(engine::FieldReader& reader) override;
};
