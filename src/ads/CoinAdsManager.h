#pragma once
#include <functional>
#include <string>
#include <vector>

#include "ads/AdEnums.h"
#include "foundation/Singleton.h"
#include "platform/core/Object.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// The shop's free-diamond button: a rewarded ad for GameParams.SeeADDiamond diamonds, up to
// MaxDaySeeCount times per calendar day, with a cool-down after each view but the last. Count,
// cool-down and day are persisted; the countdown runs on the scheduler in game time whether the
// shop is open or not. The shop lends its button, label and state callback while open.
// Main thread only.
class CoinAdsManager : public Singleton<CoinAdsManager> {
public:
    using StateCallback = std::function<void(bool canPress)>;

    static inline const std::string _key_coinADTimer = "_key_coinADTimer";
    static inline const std::string _key_coinADDate = "_key_coinADDate";
    static inline const std::string _key_seeCoinADCount = "_key_seeCoinADCount";
    // Stored before the first launch: never a valid day code.
    static constexpr int NoDay = 1000;

    // Day code of a date: month * 101 + day of month (5 March -> 308); the year is not part of it.
    static int DayCode(int month, int day);
    static int TodayCode();

    // Start-up: the same day resumes count and cool-down, another day starts at zero.
    void Initialize();
    void SetAdBtn(engine::ui::Button* btn, engine::ui::Text* timer, StateCallback callback);
    void ClearAdBtn();
    void ClickSeeAD(AwardAdType awardAdType, const std::string& param);
    void Uninitialize();

    bool CanSeeAd() const;
    int MaxDaySeeCount() const { return static_cast<int>(_cdList.size()) + 1; }
    int CurDaySeeCount() const { return _curSeeAdCount; }
    int CurCDTimer() const { return _curCDTimer; }

    CoinAdsManager();

private:
    void StartCountdown();
    void Tick();
    void RefreshLabel();
    void ShowOrHideButton();
    void Reward(const std::string& param);

    std::vector<int> _cdList;
    engine::Ref<engine::ui::Button> _curAdBtn;
    engine::Ref<engine::ui::Text> _curAdTimerTxt;
    int _curCDTimer = 0;
    int _curSeeAdCount = 0;
    StateCallback _completedCallback;
};
