#pragma once
#include <functional>
#include <string>

#include "ads/AdEnums.h"
#include "foundation/MonoSingleton.h"
#include "platform/core/Event.h"
#include "platform/publisher/PublisherListeners.h"

namespace engine {
class PublisherSdk;
}

// The one class of the game that calls the publisher SDK for ads and the rating dialog: loads
// ahead of need, checks readiness before every show, turns the SDK's notifications into analytics
// and log lines, reloads after closes, tells AdController of rewarded and interstitial closes,
// and polls rewarded readiness every ExamAdTime seconds (eventRewardedStateUpdate on changes).
// Main thread only.
class TrivoloManager : public MonoSingleton<TrivoloManager> {
public:
    enum class BannerPos : int32_t { Top = 0, Bottom = 1 };

    static constexpr int BannerGravity = 2;

    // Binds the listeners, requests the first loads and starts the readiness poll (first after
    // 1 s, then every ExamAdTime s of game time).
    void Initialize();
    // True only when no ad layer is present (no publisher SDK in the scene): then rewarded
    // requests take the "not ready" path. A desktop build has the local SDK, so this is false.
    bool CheckPlatform() const;
    void RewardedLoad();
    bool RewardedIsReady(const std::string& scenePortal, const std::string& subPortal);
    void RewardedShow();
    void ShowIncentivized(const std::string& tag, const std::string& param);
    void showRewardedAdByWrapper(const std::string& adWrapperId);
    void InterstitalLoad();
    void InterstitalShow(const std::string& scenePortal);
    void ShowInterstitial(const std::string& scenePortal);
    void showInterstitialAdByWrapper(const std::string& adWrapperId, const std::string& scenePortal);
    void CheckRewardedState();
    bool RewardedState() const { return _rewardedState; }
    void ShowBannerAd();
    void HideBannerAd();
    void DestroyBannerAd();
    void ShowRewardedBadgeView(AwardAdType type, const std::string& subPortal);
    void ShowRate(std::function<void()> errorfunc);

    // Show notifications (bound into the SDK's listeners).
    void onRewardedShowFailed(const std::string& unitId, int errCode, const std::string& errMessage);
    void onRewardedImpression(const std::string& unitId, const std::string& adSourceName);
    void onRewardedClicked(const std::string& unitId, const std::string& adSourceName);
    void onRewardedRewarded(const std::string& unitId, const std::string& adSourceName);
    void onRewardedClosed(const std::string& unitId, const std::string& adSourceName, bool hasRewarded);
    void onInterstitialShowFailed(const std::string& unitId, int errCode, const std::string& errMessage);
    void onInterstitialImpression(const std::string& unitId, const std::string& adSourceName);
    void onInterstitialClicked(const std::string& unitId, const std::string& adSourceName);
    void onInterstitialRewarded(const std::string& unitId, const std::string& adSourceName);
    void onInterstitialClosed(const std::string& unitId, const std::string& adSourceName, bool hasRewarded);
    // Load results.
    void OnRewardedLoaded(const std::string& unitId, const std::string& adWrapperId);
    void OnRewardedLoadedError(const std::string& unitId, int errCode, const std::string& errMessage);
    void OnInterstitialLoaded(const std::string& unitId, const std::string& adWrapperId);
    void OnInterstitialLoadedError(const std::string& unitId, int errCode, const std::string& errMessage);

    // Readiness changes, with the new value. Subscribers unsubscribe before they are destroyed.
    static engine::Event<bool>& eventRewardedStateUpdate();

    void OnDestroy() override;
    // The scheduler outlives scenes: the poll timer goes with this object however it goes.
    ~TrivoloManager() override;

    // The SDK every call goes to: the scene's PublisherSdk, found on first use (null: no ad layer).
    engine::PublisherSdk* trivoloSDK() const;
    void SetTrivoloSDK(engine::PublisherSdk* sdk);

    engine::AdLoadListener mAdLoadListenerReward;
    engine::AdShowListener mAdShowListenerReward;
    engine::AdLoadListener mAdLoadListenerInterstitial;
    engine::AdShowListener mAdShowListenerInterstitial;
    // Placement identifiers; Initialize takes them from the SDK's settings.
    std::string InterstitialUnitId;
    std::string RewardUnitId;
    std::string BannerUnitId;
    bool isOpenAd = false;
    std::function<void(bool)> IncentivizedAdClose;
    std::string currentRewardScene = "default";
    std::string currentRewardAdParam;
    float ExamAdTime = 2.0f;

private:
    void PollTick();
    mutable engine::Ref<engine::PublisherSdk> _sdk;
    bool _rewardedState = false;
    bool _polling = false;
};
