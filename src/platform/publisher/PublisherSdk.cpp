/*
 * Plays the part of an ad network and a rating dialog inside the game, with random rolls deciding
 * fills and failures. A load waits in `_loads` until Update finds it due and moves it to `_ready`;
 * Show uses up that ad and opens an overlay, and FinishAd closes it and reports the outcome. Ads
 * and the rating dialog share `_overlay`, so one is up at a time, with the game clock and audio
 * paused meanwhile. Show failures and impressions wait in `_deferred` for a later flush, while
 * load results, clicks and closes call their listeners directly. Loads and shows need Configure to
 * have run, by hand or from Awake.
 */
#include "platform/publisher/PublisherSdk.h"

#include <chrono>
#include <cmath>
#include <fstream>

#include <fmt/chrono.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/audio/AudioDevice.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Transform.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(PublisherSdk);

namespace {
// Kept outside the component, so an override outlasts any one instance; the function-local static
// is built on first use, whatever the start-up order.
std::optional<float>& FillOverrideValue() {
    static std::optional<float> fill;
    return fill;
}
std::string& ReportDirectory() {
    static std::string dir;
    return dir;
}

// Error codes the network reports (the game only logs them).
constexpr int ErrNoFill = 3;
constexpr int ErrNotReady = 4;
// Covers both an overlay that is already up and a lost failure roll.
constexpr int ErrShowFailed = 5;
constexpr int ErrNotConfigured = 6;
// Used for the rating dialog once settings exist, whether an overlay is in the way or the roll
// failed.
constexpr int ErrRateUnavailable = 7;

// A missing root or path gives null and callers test the result, so a prefab without one of the
// optional parts still works.
template <class T>
T* ComponentAt(SceneObject* root, std::string_view path) {
    if (!root) return nullptr;
    Transform* t = root->GetTransform()->Find(path);
    return t ? t->GetGameObject()->GetComponent<T>() : nullptr;
}

void SetActiveAt(SceneObject* root, std::string_view path, bool active) {
    if (!root) return;
    if (Transform* t = root->GetTransform()->Find(path)) t->GetGameObject()->SetActive(active);
}

std::string WallTimeText() {
    // Cutting the time to whole seconds keeps fractional digits out of %S; the system clock is
    // formatted as UTC, which the Z states.
    auto now = std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
    return fmt::format("{:%Y-%m-%dT%H:%M:%SZ}", now);
}
}  // namespace

PublisherSdk::PublisherSdk() : _random(1) {}
PublisherSdk::~PublisherSdk() = default;

// An empty value removes the override, and the settings' fill rate applies again.
void PublisherSdk::SetFillOverride(std::optional<float> fill) { FillOverrideValue() = fill; }
std::optional<float> PublisherSdk::FillOverride() { return FillOverrideValue(); }
void PublisherSdk::SetReportDirectory(std::string dir) { ReportDirectory() = std::move(dir); }

PublisherSdk* PublisherSdk::Find() {
    Scene* scene = Scene::Active();
    if (!scene) return nullptr;
    // Asked for every frame (the game's bridge, the demo's ad dismisser): from the type registry.
    return scene->FirstOfType<PublisherSdk>();
}

void PublisherSdk::Configure(const PublisherSettings& settings) {
    _settings = settings;
    _configured = true;
    // Reseeding makes the rolls repeatable for the same settings and the same calls. An extra Roll
    // anywhere shifts all later outcomes.
    _random.seed(settings.seed);
}

void PublisherSdk::Awake() {
    // Settings passed to Configure before Awake win over the stored resource.
    if (_configured) return;
    std::string error;
    if (std::optional<PublisherSettings> s = PublisherSettings::Load(PublisherSettings::ResourceName, error)) {
        Configure(*s);
    } else {
        // `_configured` stays false after this: loads are ignored, nothing is ever ready, and
        // shows fail with ErrNotConfigured.
        Log::Errorf("{}; ads are unavailable", error);
    }
}

void PublisherSdk::OnDestroy() {
    // The audio device outlives this component, so leaving without closing would keep it paused.
    // The show listener is not told.
    if (_overlay != EOverlay::None) CloseOverlay();
}

// The range excludes 1, so `Roll() < rate` fails for a rate of 0 and passes for a rate of 1.
float PublisherSdk::Roll() { return std::uniform_real_distribution<float>(0.0f, 1.0f)(_random); }

float PublisherSdk::EffectiveFill() const {
    return FillOverrideValue() ? *FillOverrideValue() : _settings.fillRate;
}

// Reads the scene clock that OpenOverlay pauses; load due times are measured on it.
double PublisherSdk::Now() const {
    const SceneObject* obj = GetGameObject();
    return obj && obj->GetScene() ? obj->GetScene()->Clock().TimeExact() : 0.0;
}

// ---- loads and readiness ----

bool PublisherSdk::HasReady(const std::string& unitId) const {
    for (const ReadyAd& ad : _ready)
        if (ad.unitId == unitId) return true;
    return false;
}

bool PublisherSdk::IsLoading(const std::string& unitId) const {
    for (const Load& l : _loads)
        if (l.unitId == unitId) return true;
    return false;
}

// Null means nobody listens to the unit, and its loads still complete. The pointer leads into
// `_loadListeners`, so do not keep it across SetLoadListener.
const AdLoadListener* PublisherSdk::LoadListenerOf(const std::string& unitId) const {
    for (const auto& [unit, listener] : _loadListeners)
        if (unit == unitId) return &listener;
    return nullptr;
}

bool PublisherSdk::IsRewardedReady(const std::string& unitId, const std::string&, const std::string&) const {
    // Readiness is tracked by unit id alone: both ad formats share `_ready`, and the other
    // arguments do not affect the answer.
    return _configured && HasReady(unitId);
}

bool PublisherSdk::IsInterstitialReady(const std::string& unitId, const std::string&) const {
    return _configured && HasReady(unitId);
}

// A unit holds at most one loaded ad; asking again while one is loading or loaded does nothing,
// as with a real network.
void PublisherSdk::StartLoad(const std::string& unitId) {
    if (!_configured || unitId.empty() || HasReady(unitId) || IsLoading(unitId)) return;
    // With one latency for every load, due times rise along the queue, so Update need only look at
    // the front. A latency of 2 asked for at time 10 is due at 12.
    _loads.push_back({unitId, Now() + _settings.loadLatency});
}

void PublisherSdk::LoadRewarded(const std::string& unitId) { StartLoad(unitId); }
void PublisherSdk::LoadInterstitial(const std::string& unitId) { StartLoad(unitId); }

void PublisherSdk::SetLoadListener(const std::string& unitId, AdLoadListener listener) {
    // A unit has one load listener at most, and setting another replaces it. Show listeners, by
    // contrast, are handed over with each show.
    for (auto& [unit, l] : _loadListeners)
        if (unit == unitId) {
            l = std::move(listener);
            return;
        }
    _loadListeners.emplace_back(unitId, std::move(listener));
}

// ---- shows ----

void PublisherSdk::ShowRewarded(const std::string& unitId, AdShowListener listener) {
    Show(true, unitId, {}, std::move(listener));
}

void PublisherSdk::ShowInterstitial(const std::string& unitId, AdShowListener listener) {
    Show(false, unitId, {}, std::move(listener));
}

void PublisherSdk::ShowRewardedByWrapper(const std::string& adWrapperId, AdShowListener listener) {
    for (const ReadyAd& ad : _ready)
        if (ad.wrapperId == adWrapperId) return Show(true, ad.unitId, adWrapperId, std::move(listener));
    // No ready ad has this wrapper. The empty unit matches nothing either, since StartLoad rejects
    // empty ids, so Show ends in one of its failures and the listener still hears of it.
    Show(true, {}, adWrapperId, std::move(listener));
}

void PublisherSdk::ShowInterstitialByWrapper(const std::string& adWrapperId, AdShowListener listener) {
    for (const ReadyAd& ad : _ready)
        if (ad.wrapperId == adWrapperId) return Show(false, ad.unitId, adWrapperId, std::move(listener));
    Show(false, {}, adWrapperId, std::move(listener));
}

void PublisherSdk::Show(bool rewarded, const std::string& unitId, const std::string& wrapperId, AdShowListener listener) {
    auto fail = [this, &listener, &unitId](int code, std::string message) {
        if (!listener.onShowFailed) return;
        // The notice carries its own copies, because the references captured by `fail` end with
        // this call. Queuing it also means the listener is never called from inside Show.
        _deferred.push_back([cb = listener.onShowFailed, unitId, code, message] { cb(unitId, code, message); });
    };
    // These tests run before the ad is taken and before any roll, so a refusal here costs neither
    // a loaded ad nor a random number.
    if (!_configured) return fail(ErrNotConfigured, "the ad network has no settings");
    if (_overlay != EOverlay::None) return fail(ErrShowFailed, "another ad is showing");
    auto it = std::find_if(_ready.begin(), _ready.end(), [&](const ReadyAd& ad) {
        // An empty wrapper id accepts whichever ad the unit holds; otherwise both ids have to
        // match.
        return ad.unitId == unitId && (wrapperId.empty() || ad.wrapperId == wrapperId);
    });
    if (it == _ready.end()) return fail(ErrNotReady, "no ad is loaded");
    _ready.erase(it);  // a failed show uses the ad up as well
    if (Roll() < _settings.showFailureRate) return fail(ErrShowFailed, "the ad could not be shown");

    _currentUnit = unitId;
    _currentListener = std::move(listener);
    OpenOverlay(rewarded ? EOverlay::Rewarded : EOverlay::Interstitial);
    // The impression goes out with the next flush: the next Update, or earlier if the ad is
    // clicked or closed first. The callback is copied because FinishAd empties `_currentListener`.
    if (_currentListener.onImpression)
        _deferred.push_back([this, cb = _currentListener.onImpression, unitId] { cb(unitId, _settings.adSourceName); });
}

float PublisherSdk::RewardedRemaining() const {
    // Zero therefore means either that the reward is earned or that no rewarded ad is up; check
    // the overlay to tell them apart.
    if (_overlay != EOverlay::Rewarded) return 0.0f;
    return std::max(0.0f, _settings.rewardedLength - _elapsed);
}

float PublisherSdk::CloseDelayRemaining() const {
    if (_overlay != EOverlay::Interstitial) return 0.0f;
    return std::max(0.0f, _settings.interstitialCloseDelay - _elapsed);
}

bool PublisherSdk::CloseButtonShown() const {
    switch (_overlay) {
        case EOverlay::Rewarded: return true;  // closing early forfeits the reward
        case EOverlay::Interstitial: return CloseDelayRemaining() <= 0.0f;
        default: return false;
    }
}

void PublisherSdk::SkipToEnd() {
    // Taking the maximum never turns the time back. The ad stays open, with its reward earned or
    // its close button available.
    if (_overlay == EOverlay::Rewarded) _elapsed = std::max(_elapsed, _settings.rewardedLength);
    if (_overlay == EOverlay::Interstitial) _elapsed = std::max(_elapsed, _settings.interstitialCloseDelay);
    RefreshOverlay();
}

void PublisherSdk::Close() {
    if (_overlay != EOverlay::Rewarded && _overlay != EOverlay::Interstitial) return;
    // The delay is enforced here as well as by hiding the button, so a call from code cannot close
    // an interstitial early.
    if (!CloseButtonShown()) return;
    FinishAd();
}

// True means the press was used. A rewarded ad returns false even though its close button shows,
// so going back does not forfeit the reward; an interstitial still in its delay returns false too.
bool PublisherSdk::Back() {
    if (_overlay == EOverlay::Rate) {
        Rate(0);
        return true;
    }
    if (_overlay == EOverlay::Interstitial && CloseButtonShown()) {
        Close();
        return true;
    }
    return false;
}

void PublisherSdk::ClickAd() {
    if (_overlay != EOverlay::Rewarded && _overlay != EOverlay::Interstitial) return;
    FlushDeferred();  // the impression comes first
    // A click leaves the ad open, and each further click is reported again.
    if (_currentListener.onClicked) _currentListener.onClicked(_currentUnit, _settings.adSourceName);
}

// Closing: the overlay goes first (the game runs again), then the listener hears rewarded and
// closed, in that order, within this call.
void PublisherSdk::FinishAd() {
    FlushDeferred();  // an impression still queued goes out before the close
    // This has to be worked out before CloseOverlay resets `_overlay`. With a length of 15,
    // closing at 14.9 gives no reward and closing at 15 does.
    bool rewarded = _overlay == EOverlay::Rewarded && _elapsed >= _settings.rewardedLength;
    // The listener and unit are moved into locals so that a callback may start another show, which
    // fills these members again, without disturbing the notices still to be sent here.
    AdShowListener listener = std::move(_currentListener);
    _currentListener = {};
    std::string unit = std::move(_currentUnit);
    CloseOverlay();
    if (rewarded && listener.onRewarded) listener.onRewarded(unit, _settings.adSourceName);
    if (listener.onClosed) listener.onClosed(unit, _settings.adSourceName, rewarded);
}

// ---- badge, banner, rating, reports ----

void PublisherSdk::RequestStoragePermissions() {}

void PublisherSdk::RewardedBadgeNotice(const std::string& scenePortal, const std::string& subPortal) {
    // Notices are only recorded, in call order: "Main" and "Shop" become "Main/Shop".
    _badgeNotices.push_back(scenePortal + "/" + subPortal);
}

void PublisherSdk::ShowBanner(const std::string& unitId, int /*gravity: 2 = bottom centre*/) {
    if (!_configured || unitId.empty()) return;
    // The banner is built on the first show and kept; HideBanner merely deactivates it, so later
    // shows reuse the same object.
    if (!_bannerRoot) {
        Scene* scene = GetGameObject()->GetScene();
        if (auto asset = Prefab::Load(BannerPrefab)) _bannerRoot = Prefab::Instantiate(asset, *scene, nullptr);
    }
    if (SceneObject* banner = _bannerRoot.Get()) banner->SetActive(true);
    // Stays false when the prefab could not be loaded.
    _bannerShown = static_cast<bool>(_bannerRoot);
}

void PublisherSdk::HideBanner() {
    if (SceneObject* banner = _bannerRoot.Get()) banner->SetActive(false);
    _bannerShown = false;
}

void PublisherSdk::PreloadBanner(const std::string&) {}

void PublisherSdk::ShowRateDialog(RateListener listener) {
    // The roll comes last and is skipped when an earlier test already refuses, so such a call
    // leaves the random sequence alone.
    if (!_configured || _overlay != EOverlay::None || Roll() < _settings.rateFailureRate) {
        if (listener.onShowFailed) {
            int code = _configured ? ErrRateUnavailable : ErrNotConfigured;
            std::string message = _overlay != EOverlay::None ? "another dialog is showing" : "the rating dialog is unavailable";
            _deferred.push_back([cb = listener.onShowFailed, code, message] { cb(code, message); });
        }
        return;
    }
    _rateListener = std::move(listener);
    OpenOverlay(EOverlay::Rate);
}

void PublisherSdk::Rate(int stars) {
    if (_overlay != EOverlay::Rate) return;
    // Zero stands for "not now": 7 stars are stored as 5 and reported as rated, while -1 becomes 0
    // and is reported as not_now.
    _lastRating = std::clamp(stars, 0, 5);
    // The ordered variant writes keys in the order they are set here rather than alphabetically.
    nlohmann::ordered_json line;
    line["report"] = "rating";
    line["stars"] = _lastRating;
    line["choice"] = _lastRating == 0 ? "not_now" : "rated";
    line["wallTime"] = WallTimeText();
    WriteReport(line.dump());
    // The listener is dropped without a call, since it hears only of failures to show.
    _rateListener = {};
    CloseOverlay();
}

void PublisherSdk::LevelStart(const std::string& levelText) {
    nlohmann::ordered_json line;
    line["report"] = "level_start";
    line["level"] = levelText;
    line["wallTime"] = WallTimeText();
    WriteReport(line.dump());
}

void PublisherSdk::LevelEnd(const std::string& levelText, bool pass) {
    nlohmann::ordered_json line;
    line["report"] = "level_end";
    line["level"] = levelText;
    line["pass"] = pass;
    line["wallTime"] = WallTimeText();
    WriteReport(line.dump());
}

// Appends one JSON object per line. The file is opened anew for each report and closed on return,
// so the line has left the stream's buffer by then.
void PublisherSdk::WriteReport(const std::string& jsonLine) {
    std::filesystem::path dir = ReportDirectory();
    // An explicit report directory wins; otherwise reports go beside the save file, so a store at
    // "save/data.json" puts them in "save".
    if (dir.empty())
        if (KeyValueStore* store = KeyValueStore::Current(); store && !store->Path().empty()) dir = store->Path().parent_path();
    if (dir.empty()) return;  // an in-memory game keeps no reports
    std::ofstream out(dir / ReportFileName, std::ios::app);
    if (!out) {
        Log::Errorf("{}: cannot append a level report", (dir / ReportFileName).string());
        return;
    }
    out << jsonLine << '\n';
}

// ---- overlay ----

SceneObject* PublisherSdk::OverlayObject() const { return _overlayRoot.Get(); }

void PublisherSdk::OpenOverlay(EOverlay kind) {
    // Callers must first check that no overlay is up. A second open would record the paused state
    // as the earlier one, and CloseOverlay would then leave the game paused.
    _overlay = kind;
    _elapsed = 0.0f;
    Scene* scene = GetGameObject()->GetScene();
    // A full-screen ad takes the foreground: the game clock and the music stand still.
    _clockWasPaused = scene->Clock().Paused();
    scene->Clock().SetPaused(true);
    AudioDevice& audio = AudioDevice::Instance();
    _audioWasPaused = audio.Paused();
    audio.SetPaused(true);

    auto asset = Prefab::Load(kind == EOverlay::Rate ? RateDialogPrefab : AdOverlayPrefab);
    SceneObject* root = asset ? Prefab::Instantiate(asset, *scene, nullptr) : nullptr;
    _overlayRoot = root;
    if (!root) return;  // logged by the prefab loader; the calls above still drive the ad
    if (kind == EOverlay::Rate) {
        // The stars are named Star1 to Star5, and each handler captures its own copy of `i` as the
        // rating.
        for (int i = 1; i <= 5; ++i)
            if (auto* star = ComponentAt<ui::Button>(root, fmt::format("Dialog/Stars/Star{}", i)))
                star->OnClick().Add([this, i] { Rate(i); });
        if (auto* notNow = ComponentAt<ui::Button>(root, "Dialog/NotNow")) notNow->OnClick().Add([this] { Rate(0); });
    } else {
        if (auto* close = ComponentAt<ui::Button>(root, "Close")) close->OnClick().Add([this] { Close(); });
        for (const char* path : {"Card", "Cta"})
            if (auto* link = ComponentAt<ui::Button>(root, path)) link->OnClick().Add([this] { ClickAd(); });
        if (auto* title = ComponentAt<ui::Text>(root, "Header/Title"))
            title->SetText(kind == EOverlay::Rewarded ? "Rewarded video" : "Advertisement");
    }
    // Fills in the countdown and close button now, so the overlay does not show the prefab's
    // placeholders until the next Update.
    RefreshOverlay();
}

void PublisherSdk::CloseOverlay() {
    _overlay = EOverlay::None;
    if (SceneObject* root = _overlayRoot.Get()) GetGameObject()->GetScene()->Destroy(root);
    _overlayRoot.Reset();
    if (Scene* scene = GetGameObject() ? GetGameObject()->GetScene() : nullptr) scene->Clock().SetPaused(_clockWasPaused);
    // Audio that was already paused before the overlay stays paused.
    if (!_audioWasPaused) AudioDevice::Instance().SetPaused(false);
}

void PublisherSdk::RefreshOverlay() {
    SceneObject* root = _overlayRoot.Get();
    if (!root || _overlay == EOverlay::Rate) return;
    if (auto* card = ComponentAt<ui::Image>(root, "Card")) {
        // Truncation counts the whole frames played so far, and the remainder loops the animation.
        int frame = static_cast<int>(_elapsed * CardFps) % CardFrames;
        card->SetSprite(fmt::format("Image/Publisher/house_ad_{}", frame));
    }
    std::string text;
    if (_overlay == EOverlay::Rewarded) {
        float left = RewardedRemaining();
        // Rounding up means 4.2 seconds left shows as 5, and the count never reads 0 before the
        // reward is earned.
        text = left > 0.0f ? fmt::format("Reward in {} s", static_cast<int>(std::ceil(left))) : "Reward earned";
    } else {
        float left = CloseDelayRemaining();
        // The empty text also hides the whole countdown below.
        text = left > 0.0f ? fmt::format("Close in {} s", static_cast<int>(std::ceil(left))) : "";
    }
    if (auto* countdown = ComponentAt<ui::Text>(root, "Header/Countdown/Label")) countdown->SetText(text);
    SetActiveAt(root, "Header/Countdown", !text.empty());
    SetActiveAt(root, "Close", CloseButtonShown());
}

// ---- frame hook ----

// Notifications queued by earlier calls go out in call order.
void PublisherSdk::FlushDeferred() {
    while (!_deferred.empty()) {
        // The queue is moved out before the calls because a callback may queue more notices, which
        // would upset a loop over the same vector. The outer loop then delivers those in this
        // flush as well.
        std::vector<Deferred> due = std::move(_deferred);
        _deferred.clear();
        for (auto& d : due) d();
    }
}

void PublisherSdk::Update() {
    FlushDeferred();
    if (_overlay != EOverlay::None) {
        Scene* scene = GetGameObject()->GetScene();
        if (!scene->Clock().Paused()) scene->Clock().SetPaused(true);  // an app resume does not end the ad
        // The game clock is paused under an overlay, so its own delta would never advance the ad;
        // real time does.
        _elapsed += scene->Clock().RealDeltaTime();
        RefreshOverlay();
    }
    double now = Now();
    // The small tolerance lets a load finish on the intended frame when rounding leaves the clock
    // a hair below the due time.
    while (!_loads.empty() && _loads.front().due <= now + 1e-9) {
        Load load = _loads.front();
        // The load leaves the queue before its listener runs, so an onError handler can ask for
        // the same unit again at once without IsLoading turning it away.
        _loads.pop_front();
        const AdLoadListener* listener = LoadListenerOf(load.unitId);
        // The fill rate is read when the load finishes, so an override set while it was waiting
        // still counts.
        if (Roll() < EffectiveFill()) {
            // The serial runs across all units: if "a" and then "b" are filled first, their
            // wrappers are "a-1" and "b-2".
            std::string wrapper = fmt::format("{}-{}", load.unitId, ++_serial);
            // The ad is stored before the callback, so onLoaded may show it straight away.
            _ready.push_back({load.unitId, wrapper});
            if (listener && listener->onLoaded) listener->onLoaded(load.unitId, wrapper);
        } else if (listener && listener->onError) {
            listener->onError(load.unitId, ErrNoFill, "no fill");
        }
    }
}

}  // namespace engine
