#pragma once
#include <cstdint>

#include "platform/tween/Tween.h"
#include "screens/UIBase.h"

namespace engine::ui {
class Text;
}

// The wallet bar: shows the diamond balance and, when it changes, counts towards the new balance
// in steps every `_interval` seconds of game time, each step a tenth of the distance left (at
// least 1), so a rise slows down near its end and a fall jumps at the first step. While the shown
// value is below the target the number punches its scale. Never closed.
//
// Scene data: "DiamondCount" (the label, object path inside the screen).
class DiamondUI : public UIBase {
public:
    static constexpr const char* NAME = "DiamondUI";

    engine::Ref<engine::ui::Text> DiamondCount;

    void Init() override;
    void Open() override;
    void Close() override {}
    void Update() override;
    // The wallet's change event; `num` (the signed change) is not used, the balance is read.
    void OnDiamondChange(int32_t num);

    bool IsCounting() const { return _startNumAnim; }
    bool IsPunching() const { return _tweener.IsActive(); }
    int32_t TargetDiamond() const { return _toDiamond; }

    void OnDestroy() override;
    // Also here: a scene torn down as a whole runs no OnDestroy, and the wallet outlives it.
    ~DiamondUI() override;
    void Deserialize(engine::FieldReader& reader) override;

private:
    void PunchStep();
    void Unsubscribe();
    int32_t ShownValue() const;
    void Show(int32_t value);

    engine::Tween _tweener;
    int32_t _curTxtDiamond = 0;
    int32_t _toDiamond = 0;
    bool _startNumAnim = false;
    float _interval = 0.1f;
    float _intervalFactor = 0.0f;
    bool _subscribed = false;
};
