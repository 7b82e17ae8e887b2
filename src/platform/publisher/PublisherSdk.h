#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/publisher/PublisherListeners.h"
#include "platform/publisher/PublisherSettings.h"
#include "platform/scene/Behaviour.h"

namespace engine {

class SceneObject;

// The local publisher SDK: a simulated ad network with the calls a phone's publisher SDK offers
// (ready queries, loads, shows with listeners, rewarded-badge notices, banner, rating dialog,
// level reports). A scene component; knows nothing of the game.
//
// Loads finish LoadLatency seconds of game time after the request and succeed with the fill rate
// (the network's own seeded random stream). A shown ad is a full-screen overlay built from UI
// widgets under its own top-most canvas: a house-ad card, a countdown and a close button. While an
// ad or the rating dialog is up, input under it is blocked, the game clock stands and the music is
// paused; the overlay's countdown runs on the frame's real time (GameClock::RealDeltaTime). The
// same widgets exist headless (not drawn), so taps hit them the same way; tests may also drive the
// overlay by the calls under "Driving the overlay".
//
// Listener callbacks run on the main thread: load results and the show's impression from this
// component's frame hook; rewarded/closed when the overlay closes; show-failed from the frame hook
// after the show was asked for. Without settings (missing or bad Publisher.json) nothing ever
// loads: every ready query is false and shows fail.
class PublisherSdk : public Behaviour {
public:
    enum class EOverlay { None, Rewarded, Interstitial, Rate };

    // One line appended to <save dir>/reports.jsonl per level call.
    static constexpr const char* ReportFileName = "reports.jsonl";

    PublisherSdk();
    ~PublisherSdk() override;

    // ---- configuration ----
    // Reads data/Settings/Publisher.json on Awake unless Configure ran before; a bad file logs
    // one error line and leaves the network without fill.
    void Configure(const PublisherSettings& settings);
    bool Configured() const { return _configured; }
    const PublisherSettings& Settings() const { return _settings; }
    // Overrides the fill rate of the settings for this process (--ads-fill). Kept across
    // Configure; nullopt removes the override.
    static void SetFillOverride(std::optional<float> fill);
    static std::optional<float> FillOverride();
    // Where level reports go; empty: the directory of the current key-value store, or nowhere
    // when it is in memory.
    static void SetReportDirectory(std::string dir);

    // ---- the SDK's calls ----
    void RequestStoragePermissions();
    bool IsRewardedReady(const std::string& unitId, const std::string& scenePortal,
                         const std::string& subPortal = {}) const;
    bool IsInterstitialReady(const std::string& unitId, const std::string& scenePortal) const;
    void LoadRewarded(const std::string& unitId);
    void LoadInterstitial(const std::string& unitId);
    // Registers where load results of a unit go (replaces an earlier listener of that unit).
    void SetLoadListener(const std::string& unitId, AdLoadListener listener);
    void ShowRewarded(const std::string& unitId, AdShowListener listener);
    void ShowInterstitial(const std::string& unitId, AdShowListener listener);
    void ShowRewardedByWrapper(const std::string& adWrapperId, AdShowListener listener);
    void ShowInterstitialByWrapper(const std::string& adWrapperId, AdShowListener listener);
    void RewardedBadgeNotice(const std::string& scenePortal, const std::string& subPortal);
    void ShowBanner(const std::string& unitId, int gravity);
    void HideBanner();
    void PreloadBanner(const std::string& unitId);
    void ShowRateDialog(RateListener listener);
    void LevelStart(const std::string& levelText);
    void LevelEnd(const std::string& levelText, bool pass);

    // ---- state, for the game's tools and tests ----
    EOverlay Overlay() const { return _overlay; }
    // Seconds the current rewarded ad still has to run (0 when done or no rewarded ad is up).
    float RewardedRemaining() const;
    // Seconds until an interstitial's close button appears (0 once it is there).
    float CloseDelayRemaining() const;
    bool CloseButtonShown() const;
    bool BannerShown() const { return _bannerShown; }
    // Height of the banner strip in reference canvas units (1080 x 1920), which the screens'
    // layout leaves free at the bottom.
    static constexpr float BannerHeight = 150.0f;
    // The notices received, in order ("scenePortal/subPortal").
    const std::vector<std::string>& BadgeNotices() const { return _badgeNotices; }
    // The last choice on the rating dialog: 1..5 stars, 0 for "not now", -1 before any.
    int LastRating() const { return _lastRating; }
    int PendingLoads() const { return static_cast<int>(_loads.size()); }
    // The overlay's root object (a canvas), for hit tests and screenshots; null when none is up.
    SceneObject* OverlayObject() const;

    // ---- driving the overlay (what the player's taps do) ----
    // Lets the countdown run out at once (as if watched to the end).
    void SkipToEnd();
    // The close button: a rewarded ad closes, rewarded only when its countdown has ended; an
    // interstitial closes once its close button is shown (ignored before).
    void Close();
    // The ad's click-through (reports a click; the ad stays up).
    void ClickAd();
    // The rating dialog: 1..5 stars or 0 for "not now"; closes the dialog.
    void Rate(int stars);
    // The device's back key: answers the rating dialog with "not now" and closes an interstitial
    // whose close button is shown. A rewarded ad ignores it (closing one early forfeits the
    // reward; only its close button does that). True when the key did something.
    bool Back();

    // The singleton of the active scene, if any (the first active PublisherSdk found).
    static PublisherSdk* Find();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Prefabs of the overlays (UI trees under their own canvas).
    static constexpr const char* AdOverlayPrefab = "Prefabs/Publisher/AdOverlay";
    static constexpr const char* RateDialogPrefab = "Prefabs/Publisher/RateDialog";
    static constexpr const char* BannerPrefab = "Prefabs/Publisher/Banner";
    // House-ad card frames "Image/Publisher/house_ad_<i>", cycled at CardFps on real time.
    static constexpr int CardFrames = 12;
    static constexpr float CardFps = 12.0f;

private:
    struct Load {
        std::string unitId;
        double due = 0.0;  // game time
    };
    struct ReadyAd {
        std::string unitId;
        std::string wrapperId;
    };
    // A notification waiting for the next frame hook.
    using Deferred = std::function<void()>;

    float Roll();
    float EffectiveFill() const;
    double Now() const;
    bool HasReady(const std::string& unitId) const;
    bool IsLoading(const std::string& unitId) const;
    void StartLoad(const std::string& unitId);
    const AdLoadListener* LoadListenerOf(const std::string& unitId) const;
    void Show(bool rewarded, const std::string& unitId, const std::string& wrapperId, AdShowListener listener);
    void FinishAd();
    void FlushDeferred();
    void OpenOverlay(EOverlay kind);
    void CloseOverlay();
    void RefreshOverlay();
    void WriteReport(const std::string& jsonLine);

    PublisherSettings _settings;
    bool _configured = false;
    std::mt19937_64 _random;
    uint64_t _serial = 0;
    std::deque<Load> _loads;
    std::vector<ReadyAd> _ready;
    std::vector<std::pair<std::string, AdLoadListener>> _loadListeners;
    std::vector<Deferred> _deferred;

    EOverlay _overlay = EOverlay::None;
    std::string _currentUnit;
    AdShowListener _currentListener;
    RateListener _rateListener;
    float _elapsed = 0.0f;  // overlay time, real seconds
    bool _clockWasPaused = false;
    bool _audioWasPaused = false;

    bool _bannerShown = false;
    std::vector<std::string> _badgeNotices;
    int _lastRating = -1;

    Ref<SceneObject> _overlayRoot;
    Ref<SceneObject> _bannerRoot;
};

}  // namespace engine
