#pragma once
#include "screens/UIBase.h"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui

// The pause overlay, over the HUD and any result screen: resume, restart the level, the three
// settings switches (vibration, sound, music) and quit. While it is open the game clock is held
// (engine::GameClock::SetHeld), so play, timers, tweens and countdowns stand, and its full-screen
// backdrop takes every tap, so nothing under it can be touched or aimed at. The back key resumes.
//
// Opened by the HUD's back action (Esc during play); closed by resume or restart.
//
// Scene data (object paths inside the screen, all required): "Btn_Resume", "Btn_Restart",
// "Btn_Quit" (buttons), "Tog_Vibrate", "Tog_Sound", "Tog_Music" (toggles).
class PauseUI : public UIBase {
public:
    static constexpr const char* NAME = "PauseUI";

    engine::Ref<engine::ui::Button> Btn_Resume;
    engine::Ref<engine::ui::Button> Btn_Restart;
    engine::Ref<engine::ui::Button> Btn_Quit;
    engine::Ref<engine::ui::Toggle> Tog_Vibrate;
    engine::Ref<engine::ui::Toggle> Tog_Sound;
    engine::Ref<engine::ui::Toggle> Tog_Music;

    void Init() override;
    void Open() override;
    void Close() override;

    void BtnEvnt_Resume();
    // Closes the overlay and any result screen, then replays the group from its first level, as
    // the game-over screen's restart does.
    void BtnEvnt_Restart();
    // Asks the app to quit; progress is already stored.
    void BtnEvnt_Quit();
    void TogEvnt_Vibrate(bool state);
    void TogEvnt_Sound(bool state);
    void TogEvnt_Music(bool state);

    void OnDestroy() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    void Hold(bool held);
};
