#include "economy/PlayerData.h"

#include "foundation/CommonString.h"
#include "foundation/Const.h"
#include "platform/store/KeyValueStore.h"
#include "screens/HintManager.h"

namespace {
constexpr const char* kIsHaveBanner = "IsHaveBanner";
engine::KeyValueStore* Store() { return engine::KeyValueStore::Current(); }
}  // namespace

void PlayerData::Initialize() {
    _diamond = Store() ? Store()->GetInt(Const::PlayerPrefsKey::PlayerDiamond, Const::DefaultDiamondCount) : 0;
    LoadIsHaveBanner();
}

bool PlayerData::IsDiamondEnough(int num, bool needTip) {
    if (_diamond >= num) return true;
    if (needTip) HintManager::AddHint(CommonString::GetStringByID(2));
    return false;
}

void PlayerData::AddDiamond(int num) {
    if (num <= 0) return;
    _diamond += num;
    OnDiamondChange.Invoke(num);
    if (Store()) Store()->SetInt(Const::PlayerPrefsKey::PlayerDiamond, _diamond);
}

void PlayerData::ReduceDiamond(int num) {
    if (num <= 0 || _diamond < num) return;
    _diamond -= num;
    OnDiamondChange.Invoke(-num);
    if (Store()) Store()->SetInt(Const::PlayerPrefsKey::PlayerDiamond, _diamond);
}

void PlayerData::LoadIsHaveBanner() { _isHaveBanner = Store() ? Store()->GetInt(kIsHaveBanner, 0) : 0; }

void PlayerData::SaveHaveBanner() {
    if (Store()) Store()->SetInt(kIsHaveBanner, _isHaveBanner);
}
