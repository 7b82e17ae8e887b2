#pragma once
#include <vector>

#include "ads/AdEnums.h"
#include "platform/core/Object.h"
#include "platform/scene/Behaviour.h"

namespace engine::ui {
class Graphic;
class Image;
}  // namespace engine::ui

// On a rewarded-ad button: tints the button's image (and OtherGraphic, in order) white while a
// rewarded ad is ready and grey while not, following TrivoloManager::eventRewardedStateUpdate.
// Prefab fields: "ADType" (name, unused), "OtherGraphic" (paths to graphics), "factor" (unused).
class RewardBtnColor : public engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Deserialize(engine::FieldReader& reader) override;

    // Applies the current readiness when it differs from the last applied.
    void OnRewardedStateUpdate(bool state);

    engine::Ref<engine::ui::Image> BtnImage;
    ADType adType = ADType::Incentivized;
    std::vector<engine::Ref<engine::ui::Graphic>> OtherGraphic;
    float factor = 1.0f;
    bool laststate = false;

private:
    void ApplyTint();
};
