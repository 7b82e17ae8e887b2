#pragma once
#include <functional>
#include <string>

#include "ads/AdEnums.h"
#include "foundation/MonoSingleton.h"
#include "level/LevelID.h"

namespace GameLogic {
class LevelManager;
}

// Decides when interstitials appear (a level start after enough play, a failed level, 30 s
// without touches) and runs every rewarded request of the game; all through TrivoloManager.
//
// The rewarded contract for requesters: report GameAnalyticMgr::AwardVideo(name, clickbtn, param),
// call ShowIncentivizedAd(subPortal, callback, type, param, true); in the callback compare the
// received text with EnumName(type) and, only when equal, grant the reward one frame later
// (Scheduler::AddFrame(1, false, ...)), never inside the callback. A false result means no ad
// was ready (the "loading" hint was shown when needTip); the callback is then never called.
// Main thread only.
class AdController : public MonoSingleton<AdController> {
public:
    using IncentivizedCallback = std::function<void(const std::string& awardType)>;

    static constexpr float IdleSeconds = 30.0f;
    static constexpr float LevelStartSeconds = 45.0f;
    static constexpr float RatePromptSeconds = 2.0f;

    // Start-up: brings the bridge up, then subscribes to the level manager's completed and
    // failed events.
    void Initialize();
    // At every level start: the rating prompt when due, else the level-start interstitial when
    // 45 s of play and the cool-down have passed.
    void CheckShowInterstitialAD();
    void OnLevelCompleted(GameLogic::LevelID lv);
    void OnLevelFailed(GameLogic::LevelID lv);
    void ShowInterstitialAd(InterstitialAdType type);
    void ShowInterstitialVideoAd(InterstitialVideoAdType type);
    void InterstitialAdClose();
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void ShowRewardedBadgeView(AwardAdType type, const std::string& subPortal);
    bool ShowIncentivizedAd(const std::string& subPortal, IncentivizedCallback showedCallback, AwardAdType type,
                            const std::string& param, bool needTip);
    // The bridge's close hook of the pending rewarded request; `finish` = has-rewarded.
    void IncentivizedAdCallback(bool finish);
    void ClearEvent();

    bool HasPendingRequest() const { return static_cast<bool>(onIncentivizedAdCallback); }

    // The per-frame watch: play timer and idle timer.
    void Update() override;
    void OnDestroy() override;

    IncentivizedCallback onIncentivizedAdCallback;
    std::string awardEventtype;
    float interstitialAdTimer = 0.0f;
    float interstitialAdCD = 30.0f;
    float lastInterstitialAdTime = 0.0f;
    float touchTimer = 0.0f;

private:
    float Now() const;
    bool CoolDownOver() const;
    void Unsubscribe();
    engine::Ref<GameLogic::LevelManager> _levels;  // subscribed to, while alive
};
