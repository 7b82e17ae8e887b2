/*
 * Pays diamonds for a rewarded ad and limits how often that can happen. A click passes the checks
 * in ClickSeeAD, the ad's callback schedules Reward, and Reward pays, counts the view and starts
 * the countdown that Tick runs down. Count and cool-down are written to the store as they change,
 * so that Initialize can resume them. The button and label are optional: the countdown goes on
 * without them.
 */
#include "ads/CoinAdsManager.h"

#include <algorithm>

#include <fmt/format.h>

#include "ads/AdController.h"
#include "ads/AdPrefs.h"
#include "ads/GameAnalyticMgr.h"
#include "economy/PlayerData.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "platform/scene/SceneObject.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/WallClock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

// Nine entries of 10 seconds, not the two values 9 and 10; MaxDaySeeCount() is therefore 9 + 1 =
// 10.
CoinAdsManager::CoinAdsManager() : _cdList(9, 10) {}

// A factor above 31 keeps dates distinct: 31 January is 132 and 1 February is 203. No date gives
// 1000, since 30 September is 939 and 1 October is 1011.
int CoinAdsManager::DayCode(int month, int day) { return month * 101 + day; }

int CoinAdsManager::TodayCode() {
    engine::WallClock::Date d = engine::WallClock::Today();
    return DayCode(d.month, d.day);
}

bool CoinAdsManager::CanSeeAd() const { return _curSeeAdCount < MaxDaySeeCount() && _curCDTimer <= 0; }

void CoinAdsManager::Initialize() {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    int today = TodayCode();
    // Any integer is a possible stored day; only an exact match counts.
    if (AdPrefs::ReadInt(_key_coinADDate, NoDay, INT32_MIN, INT32_MAX) == today) {
        // The longest cool-down caps the stored one, so a stored 500 resumes as 10.
        int longest = *std::max_element(_cdList.begin(), _cdList.end());
        _curCDTimer = AdPrefs::ReadInt(_key_coinADTimer, 0, 0, longest);
        _curSeeAdCount = AdPrefs::ReadInt(_key_seeCoinADCount, 0, 0, MaxDaySeeCount());
    } else {
        _curCDTimer = 0;
        _curSeeAdCount = 0;
        if (store) {
            store->SetInt(_key_coinADDate, today);
            store->SetInt(_key_coinADTimer, 0);
            store->SetInt(_key_seeCoinADCount, 0);
        }
    }
    StartCountdown();
}

void CoinAdsManager::Uninitialize() { Scheduler::Instance().RemoveTimer({this, &CoinAdsManager::Tick}); }

// Initialize calls this even with nothing left to wait for; then no timer is added, and only the
// stored value and the label are updated.
void CoinAdsManager::StartCountdown() {
    if (_curSeeAdCount < MaxDaySeeCount() && _curCDTimer > 0)
        Scheduler::Instance().AddTimer(1.0f, true, {this, &CoinAdsManager::Tick});
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->SetInt(_key_coinADTimer, _curCDTimer);
    RefreshLabel();
}

// Takes one second off per call and removes its own timer at 0, so a cool-down of 10 ends on the
// tenth call.
void CoinAdsManager::Tick() {
    _curCDTimer -= 1;
    RefreshLabel();
    if (_curCDTimer <= 0) {
        _curCDTimer = 0;
        Scheduler::Instance().RemoveTimer({this, &CoinAdsManager::Tick});
        // The callback hears of the end only while a button is attached; otherwise the countdown
        // finishes silently.
        if (engine::ui::Button* btn = _curAdBtn.Get()) {
            btn->SetInteractable(CanSeeAd());
            if (engine::ui::Text* label = _curAdTimerTxt.Get()) label->SetText("");
            if (_completedCallback) _completedCallback(true);
        }
    }
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->SetInt(_key_coinADTimer, _curCDTimer);
}

void CoinAdsManager::RefreshLabel() {
    engine::ui::Text* label = _curAdTimerTxt.Get();
    if (!label) return;
    // Minutes and seconds, two digits each: 75 gives "01:15", and 0 gives an empty label.
    label->SetText(_curCDTimer <= 0 ? std::string() : fmt::format("{:02}:{:02}", _curCDTimer / 60, _curCDTimer % 60));
    if (engine::ui::Button* btn = _curAdBtn.Get()) btn->SetInteractable(CanSeeAd());
}

void CoinAdsManager::ShowOrHideButton() {
    if (engine::ui::Button* btn = _curAdBtn.Get()) btn->GetGameObject()->SetActive(_curSeeAdCount < MaxDaySeeCount());
}

void CoinAdsManager::SetAdBtn(engine::ui::Button* btn, engine::ui::Text* timer, StateCallback callback) {
    _completedCallback = std::move(callback);
    _curAdBtn = btn;
    if (btn) btn->SetInteractable(CanSeeAd());
    _curAdTimerTxt = timer;
    RefreshLabel();
    if (_completedCallback) _completedCallback(CanSeeAd());
    ShowOrHideButton();
}

void CoinAdsManager::ClearAdBtn() {
    // The label is blanked while it can still be reached; once the references are reset, Tick no
    // longer touches it.
    if (engine::ui::Text* label = _curAdTimerTxt.Get()) label->SetText("");
    _completedCallback = nullptr;
    _curAdBtn.Reset();
    _curAdTimerTxt.Reset();
}

void CoinAdsManager::ClickSeeAD(AwardAdType awardAdType, const std::string& param) {
    if (_curSeeAdCount >= MaxDaySeeCount() || _curCDTimer > 0) return;
    GameAnalyticMgr::AwardVideo(EnumName(awardAdType), EAdAnaState::clickbtn, param);
    AdController* ads = AdController::Instance();
    if (!ads) return;
    // The award type and param are captured by value because the callback may run after this call
    // has returned. A result for another award type pays nothing.
    ads->ShowIncentivizedAd(
        param,
        [this, awardAdType, param](const std::string& type) {
            if (type != EnumName(awardAdType)) return;
            Scheduler::Instance().AddFrame(1, false, [this, param] { Reward(param); });
        },
        awardAdType, param, true);
}

void CoinAdsManager::Reward(const std::string& param) {
    const auto& params = ConfigManger::Instance().GameParam();
    int n = params ? static_cast<int>(params->SeeADDiamond) : 0;
    PlayerData::Instance().AddDiamond(n);
    GameAnalyticMgr::Prop_Diamond_Get(n, EGetDiamondWay::ads, param);
    _curSeeAdCount += 1;
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->SetInt(_key_seeCoinADCount, _curSeeAdCount);
    // The tenth view stops here without a cool-down, which also keeps the index below within 0 to
    // 8.
    if (_curSeeAdCount >= MaxDaySeeCount()) {
        ShowOrHideButton();
        return;
    }
    _curCDTimer = _cdList[static_cast<size_t>(_curSeeAdCount - 1)];
    StartCountdown();
    if (_completedCallback) _completedCallback(false);
}
