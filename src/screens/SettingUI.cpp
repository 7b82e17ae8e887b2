/*
 * Keeps three switches in step with the vibration and sound services and folds the panel away on a
 * press elsewhere. The gear toggle is the single source of whether the panel is open: Update only
 * switches it off, and TogEvnt_Setting reacts when it goes on by reading the stored states again
 * through Open. Changes to the other three toggles go straight to the services, so no copy is held
 * here.
 */
#include "screens/SettingUI.h"

#include "foundation/CommonFunction.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "ads/GameAnalyticMgr.h"
#include "effects/SoundManager.h"
#include "effects/VibratorTool.h"

ENGINE_REGISTER_COMPONENT(SettingUI);

namespace {
using Handler = engine::Delegate<void(bool)>;
}

void SettingUI::Deserialize(engine::FieldReader& r) {
    UIBase::Deserialize(r);
    // No field is required at load, so every later use checks its reference and a missing control
    // merely does nothing.
    r.ComponentRef("Tog_Setting", Tog_Setting);
    r.ComponentRef("Tog_Vibrate", Tog_Vibrate);
    r.ComponentRef("Tog_Sound", Tog_Sound);
    r.ComponentRef("Tog_Music", Tog_Music);
    r.ObjectRef("OptionRoot", OptionRoot);
}

void SettingUI::Init() {
    if (auto* t = Tog_Setting.Get()) t->OnValueChanged() += Handler(this, &SettingUI::TogEvnt_Setting);
    if (auto* t = Tog_Vibrate.Get()) t->OnValueChanged() += Handler(this, &SettingUI::TogEvnt_Vibrate);
    if (auto* t = Tog_Sound.Get()) t->OnValueChanged() += Handler(this, &SettingUI::TogEvnt_Sound);
    if (auto* t = Tog_Music.Get()) t->OnValueChanged() += Handler(this, &SettingUI::TogEvnt_Music);
    // The panel starts hidden, whatever its state in the scene data.
    if (auto* o = OptionRoot.Get()) o->SetActive(false);
}

// Runs at the screen's opening and again each time the gear goes on. Setting without notifying
// keeps this from writing the same values back through the handlers.
void SettingUI::Open() {
    // The states the vibration and sound services keep.
    if (auto* v = VibratorTool::Instance())
        if (auto* t = Tog_Vibrate.Get()) t->SetIsOnWithoutNotify(v->GetVibatorState());
    if (auto* m = SoundManager::Instance()) {
        if (auto* t = Tog_Sound.Get()) t->SetIsOnWithoutNotify(m->SoundOn());
        if (auto* t = Tog_Music.Get()) t->SetIsOnWithoutNotify(m->MusicOn());
    }
}

void SettingUI::Update() {
    const engine::Input& input = GetGameObject()->GetScene()->GetInput();
    // Presses on the UI are left alone, or touching a switch in the panel would fold it away.
    // Switching the gear off does raise its handler, which returns at once for false.
    if (input.GetMouseButtonDown(0) && !CommonFunction::IsTouchedGUIObjects())
        if (auto* t = Tog_Setting.Get()) t->SetIsOn(false);
}

void SettingUI::TogEvnt_Setting(bool state) {
    // The menu's vibration toggle writes the same switch while the panel is closed: show the
    // stored states whenever the panel opens.
    if (!state) return;
    // Reached only when the gear goes on, so folding the panel away is not reported.
    GameAnalyticMgr::UI_Setting();
    Open();
}

void SettingUI::TogEvnt_Vibrate(bool state) {
    if (auto* v = VibratorTool::Instance()) v->SetVibatorState(state);
}

void SettingUI::TogEvnt_Sound(bool state) {
    if (auto* m = SoundManager::Instance()) m->SetSoundState(state);
}

void SettingUI::TogEvnt_Music(bool state) {
    if (auto* m = SoundManager::Instance()) m->SetMusicState(state);
}

void SettingUI::OnDestroy() {
    // Takes off the same object and method pairs that Init added, skipping toggles already
    // destroyed.
    if (auto* t = Tog_Setting.Get()) t->OnValueChanged() -= Handler(this, &SettingUI::TogEvnt_Setting);
    if (auto* t = Tog_Vibrate.Get()) t->OnValueChanged() -= Handler(this, &SettingUI::TogEvnt_Vibrate);
    if (auto* t = Tog_Sound.Get()) t->OnValueChanged() -= Handler(this, &SettingUI::TogEvnt_Sound);
    if (auto* t = Tog_Music.Get()) t->OnValueChanged() -= Handler(this, &SettingUI::TogEvnt_Music);
}
