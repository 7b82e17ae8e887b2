/*
 * Keeps a button's graphics in step with the rewarded-ad readiness that TrivoloManager publishes.
 * Enabling subscribes and tints from the current state, later events retint only on a change, and
 * a disabled button catches up when it is next enabled.
 */
#include "ads/RewardBtnColor.h"

#include "ads/TrivoloManager.h"

#include <nlohmann/json.hpp>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Image.h"

ENGINE_REGISTER_COMPONENT(RewardBtnColor);

namespace {
constexpr engine::Color ReadyTint{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color NotReadyTint{0.5f, 0.5f, 0.5f, 1.0f};

bool CurrentState() {
    TrivoloManager* bridge = TrivoloManager::Instance();
    return bridge && bridge->RewardedState();
}
}  // namespace

void RewardBtnColor::Awake() {
    if (!BtnImage) BtnImage = GetGameObject()->GetComponent<engine::ui::Image>();
}

void RewardBtnColor::OnEnable() {
    TrivoloManager::eventRewardedStateUpdate().Add({this, &RewardBtnColor::OnRewardedStateUpdate});
    // The event reports only changes, so the state is read here. Otherwise a button enabled while
    // an ad is already ready would keep its old tint.
    laststate = CurrentState();
    ApplyTint();
}

void RewardBtnColor::OnDisable() {
    TrivoloManager::eventRewardedStateUpdate().Remove({this, &RewardBtnColor::OnRewardedStateUpdate});
}

void RewardBtnColor::OnRewardedStateUpdate(bool) {
    // The state is read back from the manager, not taken from the argument; without a manager it
    // counts as not ready.
    bool now = CurrentState();
    if (laststate == now) return;
    laststate = now;
    ApplyTint();
}

void RewardBtnColor::ApplyTint() {
    engine::Color c = laststate ? ReadyTint : NotReadyTint;
    if (engine::ui::Image* img = BtnImage.Get()) img->SetColor(c);
    for (auto& g : OtherGraphic)
        if (engine::ui::Graphic* graphic = g.Get()) graphic->SetColor(c);
}

void RewardBtnColor::Deserialize(engine::FieldReader& reader) {
    // By name ("Incentivized") or by value (1); nothing reads it.
    if (const nlohmann::json* raw = reader.Raw("ADType"); raw && raw->is_string()) {
        // Tries values 0 to 3; a name that matches none of them leaves adType unchanged.
        for (int i = 0; i < 4; ++i)
            if (EnumName(static_cast<ADType>(i)) == raw->get<std::string>()) adType = static_cast<ADType>(i);
    } else {
        reader.Field("ADType", adType);
    }
    if (reader.Has("OtherGraphic")) reader.ComponentRefs("OtherGraphic", OtherGraphic);
    reader.Field("factor", factor);
}
