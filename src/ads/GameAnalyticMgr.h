#pragma once
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ads/AnalyticEnums.h"
#include "level/LevelID.h"

namespace engine {
class PublisherSdk;
}

// The game's analytics vocabulary: one static operation per kind of happening. Each clears the one
// shared parameter set, fills it in order and hands (event name, parameters) to the sink. The sink
// discards events, unless a log file is set (--analytics-log): then each event is one JSON line
// {"event": name, "params": {...}} with the parameters in insertion order. Level start and level
// end also go to the publisher SDK's level calls, the only reports that leave the game.
// Main thread only.
class GameAnalyticMgr {
public:
    using Params = std::vector<std::pair<std::string, std::string>>;
    // Sees every event handed to the sink (tests); empty by default.
    using EventObserver = std::function<void(const std::string& eventId, const Params& params)>;

    static inline const std::string LevelKey = "level{0}_{1}";
    static inline const std::string LevelKey_FB = "{0}_{1}";
    static inline const std::string key_FirstLaunchPoint = "FirstLaunchPoint1021";
    static inline const std::string rvFmt = "{0}_{1}";

    // "level12_1" for (12, 1).
    static std::string GetLevelStr(GameLogic::LevelID id);
    // "12_1" for (12, 1).
    static std::string GetShortLevelStr(GameLogic::LevelID id);

    static void LevelStart(GameLogic::LevelID id);
    static void LevelFail(GameLogic::LevelID id);
    static void LevelFinish(GameLogic::LevelID id);
    static void TotalLevelFinish(GameLogic::LevelID id);
    static void LevelRetry(GameLogic::LevelID id);
    static void Prop_Diamond_Get(int count, EGetDiamondWay way, const std::string& location);
    static void Prop_Diamond_Use(int count, EUseDiamondWay way);
    static void Prop_Skill_Use(GameLogic::LevelID id);
    static void Prop_Skill_Get(ESkillType type, ESkillGetWay way, GameLogic::LevelID id);
    static void Prop_Skin_Get(ESkinType type, ESkinGetWay way, const std::string& param);
    static void UI_Home();
    static void UI_Setting();
    static void UI_LevelPlay();
    static void Func_Reset_Use();
    static void FuncOpenShop();
    // `type` is an AwardAdType name; showbtn, clickbtn and show build an event, the other states
    // none. `show` also remembers (type, param) for AwardVideo_Complete.
    static void AwardVideo(const std::string& type, EAdAnaState state, const std::string& param);
    // A rewarded ad closed: "location" = the remembered type and param joined by "_", then
    // forgotten; "network" = the ad source name.
    static void AwardVideo_Complete(const std::string& network);
    // `type` is always "Interstitial". ads_interstitial_show carries the current level text and the
    // ad source name (`param`); the other states carry their own name -> "1".
    static void Interstitial(const std::string& type, EADInterstitial state, const std::string& param);
    // The first exit after installation: "firstOpenFirstExit_location" with the current level's
    // "{0}-{1}" text, only while the persisted launch counter is 1.
    static void FirstLaunchPoint();
    // Adds 1 to the persisted launch counter (0 when absent). Both throw std::logic_error when no
    // key-value store is open.
    static void SetFirstLaunchPoint();
    // No events (kept for callers).
    static void Func_RandomSkin(ESkinType type);
    static void AD_RV_Request();
    static void AD_RV_Loaded();
    static void FuncClickMultipleDiamond(int m);

    static void SetEventObserver(EventObserver observer);
    // The JSON-lines log of every event; an empty path closes it. False (and an error logged)
    // when the file cannot be opened.
    static bool SetLogFile(const std::string& path);
    // The SDK reference the level calls go to; taken from TrivoloManager on first use when unset.
    static void SetSdk(engine::PublisherSdk* sdk);
    // Forgets the level timer, the remembered rewarded ad and the SDK reference (a new game).
    static void ResetState();

    static float lvTimer;

private:
    static void onEvent(const std::string& eventId, const Params& dictionary);
    static EventObserver& Observer();
    static engine::PublisherSdk* Sdk();
    static float Now();
    static std::string FloatText(float v);

    static std::string rvType;
    static std::string rvParam;
    static Params trivoloEvent;
};
