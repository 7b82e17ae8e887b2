/*
 * Times interstitials and passes ad requests on to TrivoloManager, doing nothing where that bridge
 * is absent. Update advances a play timer and an idle timer, while level events and level starts
 * test them against a cool-down that runs from the last InterstitialAdClose. A rewarded request
 * stores its callback and name, installs a close hook on the bridge and shows the ad; the hook
 * leads back to IncentivizedAdCallback, which settles the request.
 */
#include "ads/AdController.h"

#include "ads/GameAnalyticMgr.h"
#include "ads/RateManager.h"
#include "ads/TrivoloManager.h"
#include "foundation/CommonString.h"
#include "level/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "foundation/HintManager.h"

ENGINE_REGISTER_COMPONENT(AdController);

// Without an owning object the active scene's clock is used, and without any scene the time is 0.
float AdController::Now() const {
    engine::Scene* scene = GetGameObject() ? GetGameObject()->GetScene() : engine::Scene::Active();
    return scene ? scene->Clock().Time() : 0.0f;
}

// The last close time starts at 0, so with the default of 30 a scene clock of 29 s still blocks
// and 30 s passes.
bool AdController::CoolDownOver() const { return Now() - lastInterstitialAdTime >= interstitialAdCD; }

void AdController::Initialize() {
    if (TrivoloManager* bridge = TrivoloManager::Instance()) bridge->Initialize();
    // A set reference means already subscribed, so repeated calls do not add the handlers twice.
    // If no level manager existed yet, a later call tries again.
    if (_levels) return;
    if (GameLogic::LevelManager* levels = GameLogic::LevelManager::Instance()) {
        levels->OnLevelCompleted.Add({this, &AdController::OnLevelCompleted});
        levels->OnLevelFailed.Add({this, &AdController::OnLevelFailed});
        _levels = levels;
    }
}

void AdController::Unsubscribe() {
    // The reference is empty once the level manager is gone, and then there is nothing to remove.
    if (GameLogic::LevelManager* levels = _levels.Get()) {
        levels->OnLevelCompleted.Remove({this, &AdController::OnLevelCompleted});
        levels->OnLevelFailed.Remove({this, &AdController::OnLevelFailed});
    }
    _levels.Reset();
}

void AdController::OnDestroy() { Unsubscribe(); }

void AdController::Update() {
    float dt = Clock().DeltaTime();
    // Counted before the touch test, so play time also grows while the player is touching.
    interstitialAdTimer += dt;
    engine::Scene* scene = GetGameObject()->GetScene();
    if (scene && scene->GetInput().TouchCount() > 0) {
        touchTimer = 0.0f;
        return;
    }
    touchTimer += dt;
    // The idle timer keeps growing while the cool-down blocks. With the last touch at 100 s and an
    // ad closed at 110 s, the idle limit passes at 130 s but the ad waits until 140 s. The reset
    // then stops a new request on every frame.
    if (touchTimer > IdleSeconds && CoolDownOver()) {
        touchTimer = 0.0f;
        ShowInterstitialAd(InterstitialAdType::game_noaction);
    }
}

void AdController::CheckShowInterstitialAD() {
    // A shown rating prompt ends the call, so no interstitial joins it, and the play timer is left
    // running for the next level start.
    if (interstitialAdTimer >= RatePromptSeconds) {
        if (RateManager* rate = RateManager::Instance(); rate && rate->CanShow()) {
            rate->ShowRateUI();
            return;
        }
    }
    // Both limits must hold: after 50 s of play, an ad closed 20 s ago still blocks and one closed
    // 35 s ago does not. Only this interstitial restarts the play timer; the idle and failed-level
    // ones leave it alone.
    if (interstitialAdTimer >= LevelStartSeconds && CoolDownOver()) {
        ShowInterstitialAd(InterstitialAdType::itl_game_level_start);
        interstitialAdTimer = 0.0f;
    }
}

void AdController::OnLevelCompleted(GameLogic::LevelID) {}

void AdController::OnLevelFailed(GameLogic::LevelID) {
    if (CoolDownOver()) ShowInterstitialAd(InterstitialAdType::game_level_failed);
}

void AdController::ShowInterstitialAd(InterstitialAdType type) {
    if (TrivoloManager* bridge = TrivoloManager::Instance()) bridge->InterstitalShow(EnumName(type));
}

void AdController::ShowInterstitialVideoAd(InterstitialVideoAdType type) {
    if (TrivoloManager* bridge = TrivoloManager::Instance()) bridge->InterstitalShow(EnumName(type));
}

// The cool-down starts when the ad closes, not when it is requested, so time spent watching does
// not count towards it.
void AdController::InterstitialAdClose() { lastInterstitialAdTime = Now(); }

void AdController::ShowBannerAd() {
    if (TrivoloManager* bridge = TrivoloManager::Instance()) bridge->ShowBannerAd();
}

void AdController::HideBannerAd() {
    if (TrivoloManager* bridge = TrivoloManager::Instance()) bridge->HideBannerAd();
}

void AdController::DestroyBannerAd() {
    if (TrivoloManager* bridge = TrivoloManager::Instance()) bridge->DestroyBannerAd();
}

void AdController::ShowRewardedBadgeView(AwardAdType type, const std::string& subPortal) {
    if (TrivoloManager* bridge = TrivoloManager::Instance()) bridge->ShowRewardedBadgeView(type, subPortal);
}

bool AdController::ShowIncentivizedAd(const std::string& subPortal, IncentivizedCallback showedCallback,
                                      AwardAdType type, const std::string& param, bool needTip) {
    const std::string& scene = EnumName(type);
    TrivoloManager* bridge = TrivoloManager::Instance();
    // Without a bridge, or without an ad layer behind it (CheckPlatform), nothing can be shown:
    // that is the "not ready" answer, never a success that would leave the requester waiting.
    if (!bridge || bridge->CheckPlatform() || !bridge->RewardedIsReady(scene, subPortal)) {
        if (needTip) HintManager::AddHint(CommonString::GetStringByID(1));
        return false;
    }
    // The callback, the name and the hook are all in place before RewardedShow, so a close
    // reported during that call would already find them.
    onIncentivizedAdCallback = std::move(showedCallback);
    awardEventtype = scene;
    engine::Ref<AdController> self = this;  // the hook may outlive this object at teardown
    bridge->IncentivizedAdClose = [self](bool finish) {
        if (AdController* ads = self.Get()) ads->IncentivizedAdCallback(finish);
    };
    bridge->currentRewardScene = scene;
    bridge->currentRewardAdParam = param;
    bridge->RewardedShow();
    return true;
}

void AdController::IncentivizedAdCallback(bool finish) {
    // An ad closed without a reward drops the callback uncalled and leaves the play timer as it
    // was.
    if (finish) {
        // Copy first: the requester's callback may start a new request, which replaces the stored one.
        IncentivizedCallback callback = onIncentivizedAdCallback;
        // May be empty, since ClearEvent can drop the callback while the ad is still open.
        if (callback) callback(awardEventtype);
        GameAnalyticMgr::AwardVideo(awardEventtype, EAdAnaState::succeed, "");
        interstitialAdTimer = 0.0f;
    }
    onIncentivizedAdCallback = nullptr;
    if (TrivoloManager* bridge = TrivoloManager::Instance()) bridge->IncentivizedAdClose = nullptr;
}

// Forgets the requester only; the bridge's hook stays, so a finished ad is still reported to
// analytics and still restarts the play timer.
void AdController::ClearEvent() { onIncentivizedAdCallback = nullptr; }
