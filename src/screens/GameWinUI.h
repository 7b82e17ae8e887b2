#pragma once
#include "platform/tween/Tween.h"
#include "screens/UIBase.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The win screen "GameWinUI", over the HUD when a diamond level's ball has come to rest. It shows
// the diamonds collected in the level ("+N", already in the wallet) and a multiplier drawn anew on
// every opening ("DOUBLE", "TRIPLE", "FOURFOLD" for 1, 2, 3): a rewarded advertisement adds the
// collected diamonds that many times more, then the game goes on; continue goes on without one.
//
// Taps do nothing while an advertisement is on screen or once the reward is on its way (the
// screen is closing).
//
// Scene data (object paths inside the screen, all required): "Btn_Double", "Btn_Continue"
// (buttons), "Txt_DiamondCount", "Txt_MultipleTip" (labels), "Panel" (the card, popped in on
// opening), "Badge" (the multiplier badge, swinging while the screen is shown).
class GameWinUI : public UIBase {
public:
    static constexpr const char* NAME = "GameWinUI";

    engine::Ref<engine::ui::Button> Btn_Double;
    engine::Ref<engine::ui::Button> Btn_Continue;
    engine::Ref<engine::ui::Text> Txt_DiamondCount;
    engine::Ref<engine::ui::Text> Txt_MultipleTip;
    engine::Ref<engine::SceneObject> Panel;
    engine::Ref<engine::SceneObject> Badge;
    int diamondCount = 0;
    int multipleCount = 1;

    void Init() override;
    void Open() override;
    void Close() override;
    void SendAwardBtnOpen() override;

    // "DOUBLE", "TRIPLE" or "FOURFOLD" for multipleCount 1, 2, 3; empty otherwise.
    std::string GetMultipleStr() const;
    // Double button: asks for the "Ads_clearance_reward" advertisement.
    void DoubleAward();
    // One frame after a watched advertisement: diamondCount x multipleCount more, then on.
    void AddDiamondToNext();
    // Continue button.
    void ToNextLevel();

    bool IsClosing() const { return _closing; }

    void OnDestroy() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    bool AcceptsTaps() const;
    void OnDoubleAd(const std::string& scene);
    bool _closing = false;
    engine::Tween _badgeTween;
};
