#pragma once
#include "screens/UIBase.h"

namespace engine::ui {
class Button;
class Toggle;
}  // namespace engine::ui
namespace GameLogic {
class ControllBall;
}

// The home menu: up from start-up until the first tap outside any control, which starts the game.
// While it is up it owns the ball controller's pre-update hook ("/Player"), so the tap is seen
// at the start of the ball's frame step, before aiming. Carries the vibration switch.
//
// Scene data: "StartBtn" (decoration; the tap-anywhere rule starts the game), "Tog_Vibrate",
// "NoADBtn" (hidden at set-up) — object paths inside the screen.
class MenuUI : public UIBase {
public:
    static constexpr const char* NAME = "MenuUI";

    engine::Ref<engine::ui::Button> StartBtn;
    engine::Ref<engine::ui::Toggle> Tog_Vibrate;
    engine::Ref<engine::ui::Button> NoADBtn;

    void Init() override;
    void Open() override;
    // A press of touch 0 that began this frame off the UI starts the game.
    void SelfUpdate();
    void StartGame();
    void OnVibrateState(bool state);
    void NoAD() {}

    void OnDestroy() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    void ReleaseBallHook();
    engine::Ref<GameLogic::ControllBall> _controllBall;
};
