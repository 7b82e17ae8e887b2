/*
 * Connects the game to the publisher SDK. Initialize binds the listeners, then requests the first
 * ads and starts the poll. Show calls go out through the SDK, and their outcome comes back later
 * through the on... methods, which clear isOpenAd, report to analytics and, after a close, request
 * the next ad. CheckRewardedState is the one place that changes the rewarded readiness; the poll,
 * the load result and the end of a rewarded show all lead to it. Without an SDK, load and show
 * requests do nothing and readiness stays false.
 */
#include "ads/TrivoloManager.h"

#include "ads/AdController.h"
#include "ads/GameAnalyticMgr.h"
#include "foundation/Scheduler.h"
#include "platform/log/Log.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"

ENGINE_REGISTER_COMPONENT(TrivoloManager);

namespace {
const char* Flag(bool v) { return v ? "True" : "False"; }
// The portal name for readiness checks that are not made on behalf of a particular scene portal.
const std::string LoopPortal = "loop";

// Game time of the active scene, or 0 when there is none.
float GameNow() {
    engine::Scene* scene = engine::Scene::Active();
    return scene ? scene->Clock().Time() : 0.0f;
}
}  // namespace

// A function-local static is created on first use, so a subscriber can register before any manager
// exists, and the subscription does not depend on one manager object.
engine::Event<bool>& TrivoloManager::eventRewardedStateUpdate() {
    static engine::Event<bool> event;
    return event;
}

engine::PublisherSdk* TrivoloManager::trivoloSDK() const {
    // The search is repeated for as long as no SDK is held, so one that appears after an early
    // call is still found.
    if (!_sdk) _sdk = engine::PublisherSdk::Find();
    return _sdk.Get();
}

// An SDK set here takes the place of the search; setting null makes the next call search again.
// Initialize binds the load listeners only to the SDK it finds at that moment, so a replacement
// has to be set before it runs.
void TrivoloManager::SetTrivoloSDK(engine::PublisherSdk* sdk) { _sdk = sdk; }

bool TrivoloManager::CheckPlatform() const { return trivoloSDK() == nullptr; }

void TrivoloManager::Initialize() {
    // The listeners capture a plain `this`, so they may be called only while this manager is
    // alive.
    mAdLoadListenerReward = {[this](const std::string& u, const std::string& w) { OnRewardedLoaded(u, w); },
                             [this](const std::string& u, int c, const std::string& m) { OnRewardedLoadedError(u, c, m); }};
    mAdShowListenerReward = {
        [this](const std::string& u, int c, const std::string& m) { onRewardedShowFailed(u, c, m); },
        [this](const std::string& u, const std::string& s) { onRewardedImpression(u, s); },
        [this](const std::string& u, const std::string& s) { onRewardedClicked(u, s); },
        [this](const std::string& u, const std::string& s) { onRewardedRewarded(u, s); },
        [this](const std::string& u, const std::string& s, bool r) { onRewardedClosed(u, s, r); }};
    mAdLoadListenerInterstitial = {
        [this](const std::string& u, const std::string& w) { OnInterstitialLoaded(u, w); },
        [this](const std::string& u, int c, const std::string& m) { OnInterstitialLoadedError(u, c, m); }};
    mAdShowListenerInterstitial = {
        [this](const std::string& u, int c, const std::string& m) { onInterstitialShowFailed(u, c, m); },
        [this](const std::string& u, const std::string& s) { onInterstitialImpression(u, s); },
        [this](const std::string& u, const std::string& s) { onInterstitialClicked(u, s); },
        [this](const std::string& u, const std::string& s) { onInterstitialRewarded(u, s); },
        [this](const std::string& u, const std::string& s, bool r) { onInterstitialClosed(u, s, r); }};

    if (engine::PublisherSdk* sdk = trivoloSDK()) {
        // The placement identifiers are deployment settings of the ad network.
        const engine::PublisherSettings& s = sdk->Settings();
        // Only empty identifiers are filled, so one assigned before Initialize is kept. This has
        // to come before SetLoadListener, which registers each listener under its identifier.
        if (InterstitialUnitId.empty()) InterstitialUnitId = s.interstitialUnitId;
        if (RewardUnitId.empty()) RewardUnitId = s.rewardedUnitId;
        if (BannerUnitId.empty()) BannerUnitId = s.bannerUnitId;
        sdk->SetLoadListener(RewardUnitId, mAdLoadListenerReward);
        sdk->SetLoadListener(InterstitialUnitId, mAdLoadListenerInterstitial);
    } else {
        engine::Log::Warning("TrivoloManager: no publisher SDK in the scene; ads are unavailable");
    }
    // Requested after the listeners are bound, so that the results of these first loads reach
    // them.
    RewardedLoad();
    InterstitalLoad();
    // A second Initialize binds and loads again but must not start a second poll next to the
    // first.
    if (!_polling) {
        _polling = true;
        Scheduler::Instance().AddTimer(1.0f, false, {this, &TrivoloManager::PollTick});
    }
}

// First poll after 1 s; from then on a repeating ExamAdTime timer.
void TrivoloManager::PollTick() {
    CheckRewardedState();
    // With ExamAdTime at 2, the checks fall about 1, 3, 5 and 7 s after Initialize.
    Scheduler::Instance().AddTimer(ExamAdTime, true, {this, &TrivoloManager::CheckRewardedState});
}

// A virtual call made in a destructor runs this class's version, so an override in a derived class
// would not be reached from here.
TrivoloManager::~TrivoloManager() { OnDestroy(); }

// Removes both timers because either may be pending, depending on whether the first poll has
// happened. It can run twice, once as the destroy callback and once from the destructor, so it
// must stay repeatable.
void TrivoloManager::OnDestroy() {
    Scheduler& s = Scheduler::Instance();
    s.RemoveTimer({this, &TrivoloManager::PollTick});
    s.RemoveTimer({this, &TrivoloManager::CheckRewardedState});
    _polling = false;
}

void TrivoloManager::RewardedLoad() {
    if (engine::PublisherSdk* sdk = trivoloSDK()) sdk->LoadRewarded(RewardUnitId);
}

// More than a query: a miss also requests a load, so that a later call may succeed.
bool TrivoloManager::RewardedIsReady(const std::string& scenePortal, const std::string& subPortal) {
    engine::PublisherSdk* sdk = trivoloSDK();
    if (sdk && sdk->IsRewardedReady(RewardUnitId, scenePortal, subPortal)) return true;
    RewardedLoad();
    return false;
}

void TrivoloManager::RewardedShow() {
    // Set before the SDK is called, because a failure reported during that call clears the flag
    // again; setting it afterwards would leave it true with no ad open.
    isOpenAd = true;
    GameAnalyticMgr::AwardVideo(currentRewardScene, EAdAnaState::show, currentRewardAdParam);
    if (engine::PublisherSdk* sdk = trivoloSDK()) sdk->ShowRewarded(RewardUnitId, mAdShowListenerReward);
}

void TrivoloManager::ShowIncentivized(const std::string& tag, const std::string& param) {
    if (CheckPlatform()) return;
    // Stored before the show, since RewardedShow and the notifications that follow pass both
    // values to analytics.
    currentRewardScene = tag;
    currentRewardAdParam = param;
    RewardedShow();
}

void TrivoloManager::showRewardedAdByWrapper(const std::string& adWrapperId) {
    engine::PublisherSdk* sdk = trivoloSDK();
    // On a miss nothing is shown: the call only requests a load, and the caller gets no signal.
    if (!sdk || !sdk->IsRewardedReady(RewardUnitId, LoopPortal)) {
        RewardedLoad();
        return;
    }
    sdk->ShowRewardedByWrapper(adWrapperId, mAdShowListenerReward);
}

void TrivoloManager::InterstitalLoad() {
    if (engine::PublisherSdk* sdk = trivoloSDK()) sdk->LoadInterstitial(InterstitialUnitId);
}

void TrivoloManager::InterstitalShow(const std::string& scenePortal) {
    engine::PublisherSdk* sdk = trivoloSDK();
    // Readiness is checked before the request is reported, so a miss sends no request event and
    // leaves isOpenAd alone. It only starts a load for a later attempt.
    if (!sdk || !sdk->IsInterstitialReady(InterstitialUnitId, scenePortal)) {
        InterstitalLoad();
        return;
    }
    isOpenAd = true;
    GameAnalyticMgr::Interstitial("Interstitial", EADInterstitial::ads_interstitial_request, "");
    sdk->ShowInterstitial(InterstitialUnitId, mAdShowListenerInterstitial);
}

void TrivoloManager::ShowInterstitial(const std::string& scenePortal) { InterstitalShow(scenePortal); }

void TrivoloManager::showInterstitialAdByWrapper(const std::string& adWrapperId, const std::string& scenePortal) {
    engine::PublisherSdk* sdk = trivoloSDK();
    if (!sdk || !sdk->IsInterstitialReady(InterstitialUnitId, scenePortal)) {
        InterstitalLoad();
        return;
    }
    sdk->ShowInterstitialByWrapper(adWrapperId, mAdShowListenerInterstitial);
}

void TrivoloManager::CheckRewardedState() {
    engine::PublisherSdk* sdk = trivoloSDK();
    bool ready = sdk && sdk->IsRewardedReady(RewardUnitId, LoopPortal);
    if (ready == _rewardedState) return;
    // Stored before the event goes out, because handlers such as RewardBtnColor read
    // RewardedState() back instead of using the argument. Polls that find false, true, true, false
    // raise two events: true at the second and false at the fourth.
    _rewardedState = ready;
    eventRewardedStateUpdate().Invoke(ready);
}

void TrivoloManager::ShowBannerAd() {
    if (engine::PublisherSdk* sdk = trivoloSDK()) sdk->ShowBanner(BannerUnitId, BannerGravity);
}

void TrivoloManager::HideBannerAd() {
    if (engine::PublisherSdk* sdk = trivoloSDK()) {
        sdk->HideBanner();
        // Requests the next banner as soon as this one is hidden, ahead of the next ShowBannerAd.
        sdk->PreloadBanner(BannerUnitId);
    }
}

void TrivoloManager::DestroyBannerAd() {}

void TrivoloManager::ShowRewardedBadgeView(AwardAdType type, const std::string& subPortal) {
    if (engine::PublisherSdk* sdk = trivoloSDK()) sdk->RewardedBadgeNotice(EnumName(type), subPortal);
}

void TrivoloManager::ShowRate(std::function<void()> errorfunc) {
    engine::RateListener listener;
    listener.onShowFailed = [errorfunc](int resultCode, const std::string& message) {
        engine::Log::Info("code is " + std::to_string(resultCode) + ",reason :" + message);
        if (errorfunc) errorfunc();
    };
    if (engine::PublisherSdk* sdk = trivoloSDK()) sdk->ShowRateDialog(std::move(listener));
    else listener.onShowFailed(-1, "no publisher SDK");
}

// ---- rewarded show notifications ----

void TrivoloManager::onRewardedShowFailed(const std::string& unitId, int errCode, const std::string& errMessage) {
    isOpenAd = false;
    GameAnalyticMgr::AwardVideo(currentRewardScene, EAdAnaState::showadfailed, currentRewardAdParam);
    engine::Log::Info("Rewarded AdWrapper onAdShowFailed unitId=" + unitId + " errCode=" + std::to_string(errCode) +
                      " errMessage=" + errMessage);
    // Checks at once, so buttons need not wait up to ExamAdTime seconds for the next poll.
    CheckRewardedState();
}

void TrivoloManager::onRewardedImpression(const std::string& unitId, const std::string& adSourceName) {
    GameAnalyticMgr::AwardVideo(currentRewardScene, EAdAnaState::showadsucceed, currentRewardAdParam);
    engine::Log::Info("Rewarded AdWrapper onAdImpression unitId=" + unitId + " adSourceName=" + adSourceName);
}

void TrivoloManager::onRewardedClicked(const std::string& unitId, const std::string& adSourceName) {
    GameAnalyticMgr::AwardVideo(currentRewardScene, EAdAnaState::clickedad, currentRewardAdParam);
    engine::Log::Info("Rewarded AdWrapper onAdClicked unitId=" + unitId + " adSourceName=" + adSourceName);
}

// Grants nothing itself: the game learns the outcome from hasRewarded when the ad closes.
void TrivoloManager::onRewardedRewarded(const std::string& unitId, const std::string& adSourceName) {
    isOpenAd = false;
    engine::Log::Info("Rewarded AdWrapper onAdRewarded unitId=" + unitId + " adSourceName=" + adSourceName);
}

void TrivoloManager::onRewardedClosed(const std::string& unitId, const std::string& adSourceName, bool hasRewarded) {
    isOpenAd = false;
    GameAnalyticMgr::AwardVideo_Complete(adSourceName);
    if (IncentivizedAdClose) {
        // Runs a copy because assigning to a std::function while it is executing would destroy the
        // callable that is still running. A hook may therefore clear or replace
        // IncentivizedAdClose.
        std::function<void(bool)> hook = IncentivizedAdClose;  // the hook clears itself
        hook(hasRewarded);
    }
    engine::Log::Info("Rewarded AdWrapper onAdClosed unitId=" + unitId + " adSourceName=" + adSourceName +
                      " hasRewarded=" + Flag(hasRewarded));
    // The next ad is requested first; the check after it then tells the buttons at once if none is
    // ready yet.
    RewardedLoad();
    CheckRewardedState();
}

// ---- interstitial show notifications ----

void TrivoloManager::onInterstitialShowFailed(const std::string& unitId, int errCode, const std::string& errMessage) {
    isOpenAd = false;
    engine::Log::Info("Interstitial AdWrapper onAdShowFailed unitId=" + unitId + " errCode=" + std::to_string(errCode) +
                      " errMessage=" + errMessage);
}

void TrivoloManager::onInterstitialImpression(const std::string& unitId, const std::string& adSourceName) {
    GameAnalyticMgr::Interstitial("Interstitial", EADInterstitial::ads_interstitial_show, adSourceName);
    engine::Log::Info("Interstitial AdWrapper onAdImpression unitId=" + unitId + " adSourceName=" + adSourceName);
}

void TrivoloManager::onInterstitialClicked(const std::string& unitId, const std::string& adSourceName) {
    engine::Log::Info("Interstitial AdWrapper onAdClicked unitId=" + unitId + " adSourceName=" + adSourceName);
}

void TrivoloManager::onInterstitialRewarded(const std::string& unitId, const std::string& adSourceName) {
    isOpenAd = false;
    engine::Log::Info("Interstitial AdWrapper onAdRewarded unitId=" + unitId + " adSourceName=" + adSourceName);
}

void TrivoloManager::onInterstitialClosed(const std::string& unitId, const std::string& adSourceName, bool hasRewarded) {
    isOpenAd = false;
    engine::Log::Info("Interstitial AdWrapper onAdClosed unitId=" + unitId + " adSourceName=" + adSourceName +
                      " hasRewarded=" + Flag(hasRewarded));
    // The time is taken at the close, not at the impression, so it marks the end of the ad.
    if (AdController* ads = AdController::Instance()) ads->lastInterstitialAdTime = GameNow();
    InterstitalLoad();
}

// ---- load results ----

void TrivoloManager::OnRewardedLoaded(const std::string&, const std::string&) { CheckRewardedState(); }

// A failed load is not retried here; the next request comes from a later readiness miss or a
// rewarded close.
void TrivoloManager::OnRewardedLoadedError(const std::string&, int, const std::string&) {}

void TrivoloManager::OnInterstitialLoaded(const std::string& unitId, const std::string& adWrapperId) {
    GameAnalyticMgr::Interstitial("Interstitial", EADInterstitial::ads_interstitial_loaded, "");
    engine::Log::Info("Interstitial onAdLoaded unitId=" + unitId + " adWrapperId = " + adWrapperId);
}

// Reports the failure without retrying; the next InterstitalShow that finds no ad ready requests a
// load again.
void TrivoloManager::OnInterstitialLoadedError(const std::string& unitId, int errCode, const std::string& errMessage) {
    GameAnalyticMgr::Interstitial("Interstitial", EADInterstitial::ads_interstitial_loadFail, "");
    engine::Log::Info("Interstitial onAdError unitId=" + unitId + " errCode=" + std::to_string(errCode) +
                      " errMessage=" + errMessage);
}
