/*
 * Keeps the diamond balance in memory and copies it, along with the banner flag, to the key-value
 * store whenever one exists. Initialize has to run before any change, because later writes store
 * the whole in-memory balance over the saved one.
 */
#include "economy/PlayerData.h"

#include <climits>

#include "foundation/CommonString.h"
#include "foundation/StoredInt.h"
#include "foundation/Const.h"
#include "platform/store/KeyValueStore.h"
#include "foundation/HintManager.h"

namespace {
constexpr const char* kIsHaveBanner = "IsHaveBanner";
engine::KeyValueStore* Store() { return engine::KeyValueStore::Current(); }
}  // namespace

void PlayerData::Initialize() {
    _diamond = Store() ? StoredInt::Read(Const::PlayerPrefsKey::PlayerDiamond, Const::DefaultDiamondCount, 0, INT_MAX) : 0;
    LoadIsHaveBanner();
}

bool PlayerData::IsDiamondEnough(int num, bool needTip) {
    if (_diamond >= num) return true;
    if (needTip) HintManager::AddHint(CommonString::GetStringByID(2));
    return false;
}

void PlayerData::AddDiamond(int num) {
    if (num <= 0) return;
    // Saturates: a balance at the top stays there rather than wrapping negative.
    int added = StoredInt::SaturatingAdd(_diamond, num) - _diamond;
    // Zero means the balance is already at the top. From INT_MAX - 5, adding 10 gives added = 5,
    // and listeners hear 5.
    if (added == 0) return;
    _diamond += added;
    OnDiamondChange.Invoke(added);
    // Written after the listeners from the current balance, so a listener that changes it again
    // still leaves the final value stored.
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
