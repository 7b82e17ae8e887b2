#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

// Settings of the local ad network (data/Settings/Publisher.json, format 1). Every field is
// required; see docs/architecture.md for their meaning.
struct PublisherSettings {
    std::string interstitialUnitId;
    std::string rewardedUnitId;
    std::string bannerUnitId;
    float loadLatency = 1.0f;          // seconds of game time from a load request to its result
    float fillRate = 1.0f;             // 0..1: chance that a load succeeds
    float showFailureRate = 0.0f;      // 0..1: chance that a show fails instead of showing
    float rateFailureRate = 0.0f;      // 0..1: chance that the rating dialog cannot be shown
    float rewardedLength = 15.0f;      // seconds a rewarded ad must be watched to pay out
    float interstitialCloseDelay = 5.0f;  // seconds before an interstitial's close button appears
    uint64_t seed = 1;                 // seed of the network's own random stream
    std::string adSourceName = "house";  // the "ad source" reported to the listeners

    // Reads and checks the settings document. On a missing or wrong-typed field: nullopt and
    // `error` = one line "FILE: field: problem".
    static std::optional<PublisherSettings> Load(const std::string& resourceName, std::string& error);
    static std::optional<PublisherSettings> Parse(const std::string& jsonText, const std::string& fileName,
                                                  std::string& error);

    static constexpr const char* ResourceName = "Settings/Publisher.json";
};

}  // namespace engine
