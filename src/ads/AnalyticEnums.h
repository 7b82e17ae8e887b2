/*
 * Declares the enums whose names become analytics parameters or event names, with one EnumName
 * overload for each. The numbers double as table indexes, so they must stay consecutive from 0.
 */
#pragma once
#include <cstdint>
#include <string>

#include "economy/ESkinType.h"

// The analytics vocabulary's enumerations; EnumName() gives the value names that go into event
// parameters, exactly as written here.
enum class ESkillType : int32_t { multiply_balls = 0, line = 1, skip = 2, revive = 3 };
enum class ESkillGetWay : int32_t { ads = 0, ads_bonus = 1 };
enum class EUseDiamondWay : int32_t { purchase_ball = 0, purchase_tail = 1 };
enum class EGetDiamondWay : int32_t { clearance_reward = 0, ads = 1 };
enum class ESkinGetWay : int32_t { diamond_redeem = 0, ads_redeem = 1 };
// GameAnalyticMgr::AwardVideo sends an event for values 0 to 2 and returns without one for the
// rest.
enum class EAdAnaState : int32_t {
    showbtn = 0,
    clickbtn = 1,
    show = 2,
    succeed = 3,
    showadsucceed = 4,
    showadfailed = 5,
    clickedad = 6,
};
// GameAnalyticMgr::Interstitial uses the value's name as the event name itself, so renaming one
// renames the event.
enum class EADInterstitial : int32_t {
    ads_interstitial_request = 0,
    ads_interstitial_loaded = 1,
    ads_interstitial_loadFail = 2,
    ads_interstitial_show = 3,
};

const std::string& EnumName(ESkillType v);
const std::string& EnumName(ESkillGetWay v);
const std::string& EnumName(EUseDiamondWay v);
const std::string& EnumName(EGetDiamondWay v);
const std::string& EnumName(ESkinGetWay v);
const std::string& EnumName(EAdAnaState v);
const std::string& EnumName(EADInterstitial v);
// "Ball" / "Tail".
const std::string& EnumName(ESkinType v);
