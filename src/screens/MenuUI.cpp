/*
 * Waits for the first press off the UI and turns it into the start of the game. Open places a
 * callback in the ball controller's OnPreUpdate; each call runs SelfUpdate, which checks the press
 * and calls StartGame. The hook is the only link to the ball, and both StartGame and OnDestroy
 * release it.
 */
#include "screens/MenuUI.h"

#include "ads/GameAnalyticMgr.h"
#include "ball/ControllBall.h"
#include "foundation/CommonFunction.h"
#include "level/Game.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/ToggleGroup.h"
#include "effects/VibratorTool.h"
#include "screens/UIManager.h"

ENGINE_REGISTER_COMPONENT(MenuUI);

void MenuUI::Deserialize(engine::FieldReader& r) {
    UIBase::Deserialize(r);
    r.ComponentRef("StartBtn", StartBtn);
    r.ComponentRef("Tog_Vibrate", Tog_Vibrate);
    r.ComponentRef("NoADBtn", NoADBtn);
}

void MenuUI::Init() {
    if (auto* t = Tog_Vibrate.Get())
        t->OnValueChanged() += engine::Delegate<void(bool)>(this, &MenuUI::OnVibrateState);
    if (auto* b = NoADBtn.Get()) {
        b->OnClick() += engine::Delegate<void()>(this, &MenuUI::NoAD);
        b->GetGameObject()->SetActive(false);
    }
}

void MenuUI::Open() {
    // Set without notifying, so that showing the stored state does not write it back through
    // OnVibrateState.
    if (auto* v = VibratorTool::Instance())
        if (auto* t = Tog_Vibrate.Get()) t->SetIsOnWithoutNotify(v->GetVibatorState());
    engine::SceneObject* player = GetGameObject()->GetScene()->Find("/Player");
    // Looked up anew on each opening. Without a ball the menu still shows, but nothing calls
    // SelfUpdate.
    _controllBall = player ? player->GetComponent<GameLogic::ControllBall>() : nullptr;
    if (GameLogic::ControllBall* ball = _controllBall.Get()) {
        engine::Ref<MenuUI> self(this);
        ball->OnPreUpdate = [self] {
            if (MenuUI* m = self.Get()) m->SelfUpdate();
        };
    } else {
        engine::Log::Error("MenuUI: no ControllBall on \"/Player\"; a tap cannot start the game");
    }
    GameAnalyticMgr::UI_Home();
}

void MenuUI::SelfUpdate() {
    const engine::Input& input = GetGameObject()->GetScene()->GetInput();
    // A press on a control, such as the vibration switch, belongs to that control and must not
    // start the game.
    if (input.GetMouseButtonDown(0) && !CommonFunction::IsTouchedGUIObjects()) StartGame();
}

void MenuUI::ReleaseBallHook() {
    if (GameLogic::ControllBall* ball = _controllBall.Get()) ball->OnPreUpdate = {};
}

void MenuUI::StartGame() {
    // Released first, so that a later press cannot start the game a second time; only Open
    // installs the hook again.
    ReleaseBallHook();
    UIManager::Require().Close(NAME);
    GameLogic::Game::Require().StartGame();
}

void MenuUI::OnVibrateState(bool state) {
    if (auto* v = VibratorTool::Instance()) v->SetVibatorState(state);
}

void MenuUI::OnDestroy() {
    // Covers a menu destroyed while still open, which would otherwise leave its callback on the
    // ball.
    ReleaseBallHook();
    if (auto* t = Tog_Vibrate.Get())
        t->OnValueChanged() -= engine::Delegate<void(bool)>(this, &MenuUI::OnVibrateState);
    if (auto* b = NoADBtn.Get()) b->OnClick() -= engine::Delegate<void()>(this, &MenuUI::NoAD);
}
