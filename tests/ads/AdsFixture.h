#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "ads/AdController.h"
#include "ads/CoinAdsManager.h"
#include "ads/GameAnalyticMgr.h"
#include "ads/RateManager.h"
#include "ads/TrivoloManager.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/time/WallClock.h"
#include "foundation/HintManager.h"
#include "support/GameFixture.h"

// The game fixture with the ad layer up as start-up brings it: a publisher SDK with test settings
// (1 s load latency, full fill, no failures, 15 s rewarded ads, 5 s interstitial close delay),
// the ad controller initialised (and with it the bridge), the rating prompt initialised. Today is
// 5 March 2026 unless a test sets another date. Events and hints are recorded.
class AdsFixture {
public:
    static engine::PublisherSettings TestSettings() {
        engine::PublisherSettings s;
        s.interstitialUnitId = "itl0000001";
        s.rewardedUnitId = "rwd0000001";
        s.bannerUnitId = "bnr0000001";
        s.loadLatency = 1.0f;
        s.fillRate = 1.0f;
        s.showFailureRate = 0.0f;
        s.rateFailureRate = 0.0f;
        s.rewardedLength = 15.0f;
        s.interstitialCloseDelay = 5.0f;
        s.seed = 7;
        s.adSourceName = "test_source";
        return s;
    }

    struct Event {
        std::string name;
        GameAnalyticMgr::Params params;
        bool operator==(const Event&) const = default;
    };

    explicit AdsFixture(std::unique_ptr<engine::KeyValueStore> store = nullptr, bool withSdk = true,
                        engine::PublisherSettings settings = TestSettings())
        : game(std::move(store)) {
        if (!engine::WallClock::SetDate({2026, 3, 5})) throw std::logic_error("bad fixture date");
        engine::WallClock::SetShortDatePattern("");
        engine::PublisherSdk::SetFillOverride(std::nullopt);
        GameAnalyticMgr::ResetState();
        RateManager::EnterCount = 0;
        GameAnalyticMgr::SetEventObserver([this](const std::string& n, const GameAnalyticMgr::Params& p) {
            events.push_back({n, p});
        });
        HintManager::OnAddHint = [this](const std::string& h) { hints.push_back(h); };
        if (withSdk) {
            auto* o = game.scene.CreateObject("PublisherSDK");
            o->SetActive(false);  // configured before it wakes, so it never reads the shipped settings
            sdk = o->AddComponent<engine::PublisherSdk>();
            sdk->Configure(settings);
            o->SetActive(true);
        }
    }
    ~AdsFixture() {
        CoinAdsManager::Instance().Uninitialize();
        CoinAdsManager::Instance().ClearAdBtn();
        GameAnalyticMgr::SetEventObserver({});
        GameAnalyticMgr::ResetState();
        HintManager::OnAddHint = nullptr;
        engine::WallClock::ClearDate();
        engine::PublisherSdk::SetFillOverride(std::nullopt);
    }

    // Start-up's ad steps: the ad layer (step 4) and the rating prompt (step 17).
    void StartAds() {
        ads = AdController::Instance();
        ads->Initialize();
        bridge = TrivoloManager::Instance();
        rate = RateManager::Instance();
        rate->Initialize();
    }
    // Lets the first loads arrive (latency 1 s) and the first readiness poll run.
    void WaitLoaded() { game.Seconds(1.1f); }

    void Frames(int n) { game.Frames(n); }
    void Seconds(float s) { game.Seconds(s); }
    float Now() const { return game.scene.Clock().Time(); }

    std::vector<std::string> EventNames() const {
        std::vector<std::string> out;
        for (auto& e : events) out.push_back(e.name);
        return out;
    }
    bool HasEvent(const std::string& name) const {
        for (auto& e : events)
            if (e.name == name) return true;
        return false;
    }
    int CountEvent(const std::string& name) const {
        int n = 0;
        for (auto& e : events) n += e.name == name;
        return n;
    }

    GameFixture game;
    engine::PublisherSdk* sdk = nullptr;
    AdController* ads = nullptr;
    TrivoloManager* bridge = nullptr;
    RateManager* rate = nullptr;
    std::vector<Event> events;
    std::vector<std::string> hints;
};
