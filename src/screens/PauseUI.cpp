/*
 * Holds the game clock from Open to Close and passes the player's choices to the services that own
 * them. The switches keep no state here: Open reads it from VibratorTool and SoundManager, and
 * each change is written straight back. Resume and restart both leave by way of UIManager's Close,
 * so the clock is let go in one place, with OnDestroy as the fallback.
 */
#include "screens/PauseUI.h"

#include "effects/SoundManager.h"
#include "effects/VibratorTool.h"
#include "level/LevelManager.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "screens/ScreenFields.h"
#include "screens/UIManager.h"

ENGINE_REGISTER_COMPONENT(PauseUI);

namespace {
using Click = engine::Delegate<void()>;
using Switch = engine::Delegate<void(bool)>;
}  // namespace

void PauseUI::Deserialize(engine::FieldReader& r) {
    UIBase::Deserialize(r);
    // Init binds all six controls without null checks, so each must be present at load.
    RequireFields(r, {"Btn_Resume", "Btn_Restart", "Btn_Quit", "Tog_Vibrate", "Tog_Sound", "Tog_Music"});
    r.ComponentRef("Btn_Resume", Btn_Resume);
    r.ComponentRef("Btn_Restart", Btn_Restart);
    r.ComponentRef("Btn_Quit", Btn_Quit);
    r.ComponentRef("Tog_Vibrate", Tog_Vibrate);
    r.ComponentRef("Tog_Sound", Tog_Sound);
    r.ComponentRef("Tog_Music", Tog_Music);
}

void PauseUI::Init() {
    Btn_Resume->OnClick() += Click(this, &PauseUI::BtnEvnt_Resume);
    Btn_Restart->OnClick() += Click(this, &PauseUI::BtnEvnt_Restart);
    Btn_Quit->OnClick() += Click(this, &PauseUI::BtnEvnt_Quit);
    Tog_Vibrate->OnValueChanged() += Switch(this, &PauseUI::TogEvnt_Vibrate);
    Tog_Sound->OnValueChanged() += Switch(this, &PauseUI::TogEvnt_Sound);
    Tog_Music->OnValueChanged() += Switch(this, &PauseUI::TogEvnt_Music);
}

void PauseUI::Open() {
    Hold(true);
    // Set without notifying, so that opening the overlay does not send the stored states back to
    // the services. If a service is absent, its switches stay as they were.
    if (auto* v = VibratorTool::Instance()) Tog_Vibrate->SetIsOnWithoutNotify(v->GetVibatorState());
    if (auto* m = SoundManager::Instance()) {
        Tog_Sound->SetIsOnWithoutNotify(m->SoundOn());
        Tog_Music->SetIsOnWithoutNotify(m->MusicOn());
    }
}

void PauseUI::Close() { Hold(false); }

// Sets the hold outright instead of counting, so releasing it twice, in Close and again in
// OnDestroy, does no harm. With no scene there is no clock to change.
void PauseUI::Hold(bool held) {
    if (engine::Scene* s = GetGameObject()->GetScene()) s->Clock().SetHeld(held);
}

void PauseUI::BtnEvnt_Resume() { UIManager::Require().Close(NAME); }

void PauseUI::BtnEvnt_Restart() {
    UIManager* ui = UIManager::Instance();
    // The screens are closed before the restart, so that the level does not begin under a held
    // clock or an old result screen.
    ui->Close(NAME);
    ui->Close("GameOverUI");
    ui->Close("GameWinUI");
    GameLogic::LevelManager::Require().RestartLevel();
}

void PauseUI::BtnEvnt_Quit() { GetGameObject()->GetScene()->RequestQuit(); }

void PauseUI::TogEvnt_Vibrate(bool state) {
    if (auto* v = VibratorTool::Instance()) v->SetVibatorState(state);
}

void PauseUI::TogEvnt_Sound(bool state) {
    if (auto* m = SoundManager::Instance()) m->SetSoundState(state);
}

void PauseUI::TogEvnt_Music(bool state) {
    if (auto* m = SoundManager::Instance()) m->SetMusicState(state);
}

void PauseUI::OnDestroy() {
    // A screen destroyed while open must not leave the game standing still.
    Hold(false);
    // The controls may already be destroyed at this point, so each is checked before its handler
    // is taken off.
    if (auto* b = Btn_Resume.Get()) b->OnClick() -= Click(this, &PauseUI::BtnEvnt_Resume);
    if (auto* b = Btn_Restart.Get()) b->OnClick() -= Click(this, &PauseUI::BtnEvnt_Restart);
    if (auto* b = Btn_Quit.Get()) b->OnClick() -= Click(this, &PauseUI::BtnEvnt_Quit);
    if (auto* t = Tog_Vibrate.Get()) t->OnValueChanged() -= Switch(this, &PauseUI::TogEvnt_Vibrate);
    if (auto* t = Tog_Sound.Get()) t->OnValueChanged() -= Switch(this, &PauseUI::TogEvnt_Sound);
    if (auto* t = Tog_Music.Get()) t->OnValueChanged() -= Switch(this, &PauseUI::TogEvnt_Music);
}
