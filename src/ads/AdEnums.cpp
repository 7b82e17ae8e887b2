/*
 * Maps ad enum values to fixed text through one table per enum, indexed by the enumerator's
 * number, with EnumNameIn checking the bounds. The award table sits at file scope because
 * AwardAdTypeFromName searches the same one, so both directions agree. A name's position in its
 * table must match the enumerator's value, or the wrong text goes out.
 */
#include "ads/AdEnums.h"

#include <array>
#include <cstddef>

#include "ads/EnumNameTable.h"

namespace {
const std::array<std::string, 7> kAward = {"revive", "skip", "multiply_balls", "Ads_clearance_reward",
                                           "Ads_shop", "Ads_stage", "line"};
}  // namespace

const std::string& EnumName(AwardAdType v) { return EnumNameIn(kAward, v); }

const std::string& EnumName(InterstitialAdType v) {
    static const std::array<std::string, 4> n = {"none", "game_noaction", "itl_game_level_start", "game_level_failed"};
    return EnumNameIn(n, v);
}

const std::string& EnumName(InterstitialVideoAdType v) {
    static const std::array<std::string, 2> n = {"success", "failed"};
    return EnumNameIn(n, v);
}

const std::string& EnumName(BannerAdType v) {
    static const std::array<std::string, 1> n = {"main"};
    return EnumNameIn(n, v);
}

const std::string& EnumName(NativeAdType v) {
    static const std::array<std::string, 1> n = {"achievement"};
    return EnumNameIn(n, v);
}

const std::string& EnumName(AdType v) {
    static const std::array<std::string, 6> n = {"NONE", "SPLASH", "BANNER", "INTERSTITIAL", "NATIVE", "VIDEO"};
    return EnumNameIn(n, v);
}

const std::string& EnumName(ADType v) {
    static const std::array<std::string, 4> n = {"Interstitial", "Incentivized", "Banner", "Native"};
    return EnumNameIn(n, v);
}

// Exact, case-sensitive search in which the matching index is the value: "Ads_shop" at index 4
// gives Ads_shop, while "ads_shop" gives nullopt.
std::optional<AwardAdType> AwardAdTypeFromName(const std::string& name) {
    for (size_t i = 0; i < kAward.size(); ++i)
        if (kAward[i] == name) return static_cast<AwardAdType>(i);
    return std::nullopt;
}
