/*
 * Gives the analytics enums their event texts through function-local tables, built on first use
 * and indexed by the enumerator's number. EnumNameIn does the lookup and returns a reference into
 * the table, which lives until the program ends. A new enumerator needs its name at the same
 * position and a larger array size.
 */
#include "ads/AnalyticEnums.h"

#include <array>
#include <cstddef>

#include "ads/EnumNameTable.h"

// The numbering is not that of AwardAdType: "line" is 1 here and 6 there, so convert by name and
// not by casting the number.
const std::string& EnumName(ESkillType v) {
    static const std::array<std::string, 4> n = {"multiply_balls", "line", "skip", "revive"};
    return EnumNameIn(n, v);
}
const std::string& EnumName(ESkillGetWay v) {
    static const std::array<std::string, 2> n = {"ads", "ads_bonus"};
    return EnumNameIn(n, v);
}
const std::string& EnumName(EUseDiamondWay v) {
    static const std::array<std::string, 2> n = {"purchase_ball", "purchase_tail"};
    return EnumNameIn(n, v);
}
const std::string& EnumName(EGetDiamondWay v) {
    static const std::array<std::string, 2> n = {"clearance_reward", "ads"};
    return EnumNameIn(n, v);
}
const std::string& EnumName(ESkinGetWay v) {
    static const std::array<std::string, 2> n = {"diamond_redeem", "ads_redeem"};
    return EnumNameIn(n, v);
}
const std::string& EnumName(EAdAnaState v) {
    static const std::array<std::string, 7> n = {"showbtn",       "clickbtn",     "show",     "succeed",
                                                 "showadsucceed", "showadfailed", "clickedad"};
    return EnumNameIn(n, v);
}
const std::string& EnumName(EADInterstitial v) {
    static const std::array<std::string, 4> n = {"ads_interstitial_request", "ads_interstitial_loaded",
                                                 "ads_interstitial_loadFail", "ads_interstitial_show"};
    return EnumNameIn(n, v);
}
const std::string& EnumName(ESkinType v) {
    static const std::array<std::string, 2> n = {"Ball", "Tail"};
    return EnumNameIn(n, v);
}
