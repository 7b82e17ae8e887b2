#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The ad vocabulary. The value names travel to the publisher SDK and to analytics as text, so
// EnumName() returns them exactly as written here: they are a wire contract.

// What a rewarded ad pays for.
enum class AwardAdType : int32_t {
    revive = 0,
    skip = 1,
    multiply_balls = 2,
    Ads_clearance_reward = 3,
    Ads_shop = 4,
    Ads_stage = 5,
    line = 6,
};

// Why an interstitial is shown.
enum class InterstitialAdType : int32_t { none = 0, game_noaction = 1, itl_game_level_start = 2, game_level_failed = 3 };

enum class InterstitialVideoAdType : int32_t { success = 0, failed = 1 };

// The rest of the shared ad vocabulary; no operation of the game takes these.
enum class BannerAdType : int32_t { main = 0 };
enum class NativeAdType : int32_t { achievement = 0 };
enum class AdType : int32_t { NONE = 0, SPLASH = 1, BANNER = 2, INTERSTITIAL = 3, NATIVE = 4, VIDEO = 5 };
// Type of the reward-button tint's setting (RewardBtnColor::ADType).
enum class ADType : int32_t { Interstitial = 0, Incentivized = 1, Banner = 2, Native = 3 };

const std::string& EnumName(AwardAdType v);
const std::string& EnumName(InterstitialAdType v);
const std::string& EnumName(InterstitialVideoAdType v);
const std::string& EnumName(BannerAdType v);
const std::string& EnumName(NativeAdType v);
const std::string& EnumName(AdType v);
const std::string& EnumName(ADType v);

// The award type whose name is `name`; nullopt for any other text.
std::optional<AwardAdType> AwardAdTypeFromName(const std::string& name);
