/*
 * Lets the number on a label run to the wallet's balance instead of jumping there. A wallet event
 * sets the target and starts two loops over the same pair of values: Update moves the shown value
 * by game time, and PunchStep starts a new punch from the end of the last until the shown value
 * arrives.
 */
#include "screens/DiamondUI.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "economy/PlayerData.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"
#include "platform/tween/Tweener.h"
#include "platform/ui/Text.h"

ENGINE_REGISTER_COMPONENT(DiamondUI);

void DiamondUI::Deserialize(engine::FieldReader& r) {
    UIBase::Deserialize(r);
    r.ComponentRef("DiamondCount", DiamondCount);
}

void DiamondUI::Init() {
    PlayerData::Instance().OnDiamondChange +=
        engine::Delegate<void(int32_t)>(this, &DiamondUI::OnDiamondChange);
    _subscribed = true;
}

void DiamondUI::OnDestroy() {
    Unsubscribe();
    _tweener.Kill();
}

DiamondUI::~DiamondUI() { Unsubscribe(); }

// The flag makes a second call do nothing, as when the destructor follows OnDestroy, and leaves
// the wallet alone if Init never ran.
void DiamondUI::Unsubscribe() {
    if (_subscribed)
        PlayerData::Instance().OnDiamondChange -=
            engine::Delegate<void(int32_t)>(this, &DiamondUI::OnDiamondChange);
    _subscribed = false;
}

void DiamondUI::Open() {
    Show(PlayerData::Instance().Diamond());
}

int32_t DiamondUI::ShownValue() const {
    const engine::ui::Text* label = DiamondCount.Get();
    if (!label) return 0;
    const std::string& s = label->GetText();
    int32_t v = 0;
    // Text without a leading number, or with one too large for int32_t, counts as 0.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    return ec == std::errc() ? v : 0;
}

void DiamondUI::Show(int32_t value) {
    if (engine::ui::Text* label = DiamondCount.Get()) label->SetText(std::to_string(value));
}

void DiamondUI::OnDiamondChange(int32_t /*num*/) {
    _toDiamond = PlayerData::Instance().Diamond();
    if (_startNumAnim) return;  // the running count now aims at the new balance
    _curTxtDiamond = ShownValue();
    _startNumAnim = true;
    if (!_tweener.IsActive()) PunchStep();
}

void DiamondUI::Update() {
    if (!_startNumAnim) return;
    _intervalFactor += static_cast<float>(Clock().DeltaTime());
    if (_intervalFactor < _interval) return;
    _intervalFactor = 0.0f;
    // From 100 to 150 the steps are 5, then 4 (45 / 10). From 100 to 40 the quotient is -6, so the
    // step is 1, and 101 is past the target and becomes 40.
    int32_t step = std::max<int32_t>(1, (_toDiamond - _curTxtDiamond) / 10);
    _curTxtDiamond += step;
    if (_curTxtDiamond >= _toDiamond) {
        _curTxtDiamond = _toDiamond;
        _startNumAnim = false;
    }
    Show(_curTxtDiamond);
}

void DiamondUI::PunchStep() {
    engine::ui::Text* label = DiamondCount.Get();
    // A fall ends here on the first call, so it never punches.
    if (!label || _curTxtDiamond >= _toDiamond) {
        _tweener = {};
        return;
    }
    engine::Ref<DiamondUI> self(this);
    _tweener = engine::Tweener::Default()
                   .DoPunchScale(label->GetGameObject()->GetTransform(), {0.2f, 0.2f, 0.2f}, 0.1f, 10, 0.0f)
                   .SetEase(engine::EEase::Linear)
                   .OnComplete([self] {
                       if (DiamondUI* d = self.Get()) d->PunchStep();
                   });
}
