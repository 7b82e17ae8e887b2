#pragma once
#include "screens/UIBase.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The game-over screen "GameOverUI", over the HUD when an ordinary level runs out of balls. It
// offers a revive for a rewarded advertisement (fresh balls and a full skill bar) and a restart of
// the group from its first level. The diamond revive is never shown.
//
// Taps do nothing while an advertisement is on screen or after the revive was paid for (the
// screen is closing: the revive runs one frame after the advertisement's result).
//
// Scene data (object paths inside the screen, all required): "Btn_Revival", "Btn_Continue",
// "Btn_DiamondRevival" (buttons), "Txt_ReviveBallCount", "Txt_DiamondRevivalCount" (labels),
// "Panel" (the card, popped in on opening).
class GameOverUI : public UIBase {
public:
    static constexpr const char* NAME = "GameOverUI";

    engine::Ref<engine::ui::Button> Btn_Revival;
    engine::Ref<engine::ui::Button> Btn_Continue;
    engine::Ref<engine::ui::Text> Txt_ReviveBallCount;
    engine::Ref<engine::ui::Text> Txt_DiamondRevivalCount;
    engine::Ref<engine::ui::Button> Btn_DiamondRevival;
    engine::Ref<engine::SceneObject> Panel;
    int diamondCost = 0;

    void Init() override;
    void Open() override;
    void Close() override;
    void SendAwardBtnOpen() override;

    // Revive button: asks for the "revive" advertisement.
    void ContinueGame();
    // One frame after a watched revive advertisement.
    void ToContinue();
    // Continue button: restart without an advertisement.
    void RestartGame();
    // Diamond revive button: only hides itself.
    void DiamondContinue();

    bool IsClosing() const { return _closing; }

    void OnDestroy() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    bool AcceptsTaps() const;
    void OnReviveAd(const std::string& scene);
    bool _closing = false;
};
