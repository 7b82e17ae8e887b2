/*
 * Turns game happenings into named events with ordered text parameters. A typical operation clears
 * the shared trivoloEvent, fills it and passes it to onEvent, which calls the observer and then
 * writes a JSON line if a log is open. LevelStart, LevelFail and LevelFinish also call the
 * publisher SDK first. Two links span calls: LevelStart sets lvTimer for the level's end, and
 * AwardVideo's show step stores the type and param that AwardVideo_Complete joins. Because the set
 * is shared, one event must be sent before the next is begun.
 */
#include "ads/GameAnalyticMgr.h"

#include <climits>
#include <fstream>
#include <memory>
#include <stdexcept>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "foundation/StoredInt.h"

#include "ads/TrivoloManager.h"
#include "level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

float GameAnalyticMgr::lvTimer = 0.0f;
std::string GameAnalyticMgr::rvType;
std::string GameAnalyticMgr::rvParam;
GameAnalyticMgr::Params GameAnalyticMgr::trivoloEvent;

namespace {
engine::KeyValueStore& Store() {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) throw std::logic_error("GameAnalyticMgr: no key-value store is open");
    return *store;
}

// Null while no log is open. As a function static it is built on first use, whatever the order of
// static initialisation.
std::unique_ptr<std::ofstream>& LogFile() {
    static std::unique_ptr<std::ofstream> file;
    return file;
}

engine::Ref<engine::PublisherSdk>& SdkRef() {
    static engine::Ref<engine::PublisherSdk> sdk;
    return sdk;
}

GameLogic::LevelManager* Levels() { return GameLogic::LevelManager::Instance(); }
}  // namespace

std::string GameAnalyticMgr::GetLevelStr(GameLogic::LevelID id) { return fmt::format("level{}_{}", id.FirID, id.SecID); }

std::string GameAnalyticMgr::GetShortLevelStr(GameLogic::LevelID id) { return fmt::format("{}_{}", id.FirID, id.SecID); }

float GameAnalyticMgr::Now() {
    engine::Scene* scene = engine::Scene::Active();
    return scene ? scene->Clock().Time() : 0.0f;
}

std::string GameAnalyticMgr::FloatText(float v) { return fmt::format("{:.7g}", v); }

// While no reference is held, each call asks TrivoloManager again, so a bridge that appears later
// is still picked up. With neither, the result is null, and the level operations skip the SDK but
// still send their event.
engine::PublisherSdk* GameAnalyticMgr::Sdk() {
    engine::Ref<engine::PublisherSdk>& ref = SdkRef();
    if (!ref)
        if (TrivoloManager* bridge = TrivoloManager::Instance()) ref = bridge->trivoloSDK();
    return ref.Get();
}

void GameAnalyticMgr::SetSdk(engine::PublisherSdk* sdk) { SdkRef() = sdk; }

// The event observer and an open log file are left as they are and carry on into the new game.
void GameAnalyticMgr::ResetState() {
    lvTimer = 0.0f;
    rvType.clear();
    rvParam.clear();
    trivoloEvent.clear();
    SdkRef().Reset();
}

void GameAnalyticMgr::LevelStart(GameLogic::LevelID id) {
    std::string text = GetShortLevelStr(id);
    if (engine::PublisherSdk* sdk = Sdk()) sdk->LevelStart(text);
    trivoloEvent.clear();
    // Here the level text is the key and "1" the value; the other level events carry it as the
    // value of "level_name".
    trivoloEvent.emplace_back(text, "1");
    onEvent("level_enter", trivoloEvent);
    lvTimer = Now();
}

void GameAnalyticMgr::LevelFail(GameLogic::LevelID id) {
    std::string text = GetShortLevelStr(id);
    if (engine::PublisherSdk* sdk = Sdk()) sdk->LevelEnd(text, false);
    trivoloEvent.clear();
    trivoloEvent.emplace_back("level_name", text);
    // A level started at 10.5 and failed at 73 reports "62.5". LevelFail leaves lvTimer alone, so
    // a later end without a new LevelStart still counts from the same start.
    trivoloEvent.emplace_back("level_usetime", FloatText(Now() - lvTimer));
    onEvent("level_fail", trivoloEvent);
}

void GameAnalyticMgr::LevelFinish(GameLogic::LevelID id) {
    std::string text = GetShortLevelStr(id);
    if (engine::PublisherSdk* sdk = Sdk()) sdk->LevelEnd(text, true);
    trivoloEvent.clear();
    trivoloEvent.emplace_back("level_name", text);
    trivoloEvent.emplace_back("level_usetime", FloatText(Now() - lvTimer));
    onEvent("level_win", trivoloEvent);
}

void GameAnalyticMgr::TotalLevelFinish(GameLogic::LevelID id) {
    trivoloEvent.clear();
    trivoloEvent.emplace_back("level_name", GetShortLevelStr(id));
    onEvent("level_total", trivoloEvent);
}

void GameAnalyticMgr::LevelRetry(GameLogic::LevelID id) {
    trivoloEvent.clear();
    trivoloEvent.emplace_back("level_name", GetShortLevelStr(id));
    onEvent("level_retry", trivoloEvent);
}

void GameAnalyticMgr::Prop_Diamond_Get(int count, EGetDiamondWay way, const std::string& location) {
    trivoloEvent.clear();
    trivoloEvent.emplace_back("name", "diamond");
    trivoloEvent.emplace_back("amount", std::to_string(count));
    trivoloEvent.emplace_back("way", EnumName(way));
    trivoloEvent.emplace_back("location", location);
    onEvent("virtualcurrency_obtain", trivoloEvent);
}

void GameAnalyticMgr::Prop_Diamond_Use(int count, EUseDiamondWay way) {
    trivoloEvent.clear();
    trivoloEvent.emplace_back("name", "diamond");
    trivoloEvent.emplace_back("amount", std::to_string(count));
    trivoloEvent.emplace_back("way", EnumName(way));
    // The location follows from the way: purchase_ball gives "shop_ball", and any other value
    // gives "shop_tail".
    trivoloEvent.emplace_back("location", way == EUseDiamondWay::purchase_ball ? "shop_ball" : "shop_tail");
    onEvent("virtualcurrency_consume", trivoloEvent);
}

void GameAnalyticMgr::Prop_Skill_Use(GameLogic::LevelID id) {
    trivoloEvent.clear();
    trivoloEvent.emplace_back("name", "multiply_balls");
    // The skill name is fixed, and the count goes under "prop_amount", not the "amount" that
    // Prop_Skill_Get uses.
    trivoloEvent.emplace_back("prop_amount", "1");
    trivoloEvent.emplace_back("location", GetLevelStr(id));
    onEvent("skill_consume", trivoloEvent);
}

void GameAnalyticMgr::Prop_Skill_Get(ESkillType type, ESkillGetWay way, GameLogic::LevelID id) {
    trivoloEvent.clear();
    trivoloEvent.emplace_back("name", EnumName(type));
    trivoloEvent.emplace_back("amount", "1");
    trivoloEvent.emplace_back("way", EnumName(way));
    trivoloEvent.emplace_back("location", GetLevelStr(id));
    onEvent("skill_obtain", trivoloEvent);
}

void GameAnalyticMgr::Prop_Skin_Get(ESkinType type, ESkinGetWay way, const std::string& param) {
    trivoloEvent.clear();
    // Lower-case words are chosen here because EnumName(ESkinType) would give "Ball" and "Tail".
    trivoloEvent.emplace_back("name", type == ESkinType::Ball ? "ball" : "tail");
    trivoloEvent.emplace_back("amount", "1");
    trivoloEvent.emplace_back("way", EnumName(way));
    trivoloEvent.emplace_back("location", param);
    onEvent("skin_obtain", trivoloEvent);
}

namespace {
// Leaves the set holding a single entry, the key with "1", whatever it held before.
void Flag(GameAnalyticMgr::Params& p, const char* key) {
    p.clear();
    p.emplace_back(key, "1");
}
}  // namespace

void GameAnalyticMgr::UI_Home() {
    Flag(trivoloEvent, "ui_screen_home");
    onEvent("ui", trivoloEvent);
}

void GameAnalyticMgr::UI_Setting() {
    Flag(trivoloEvent, "ui_screen_setting");
    onEvent("ui", trivoloEvent);
}

void GameAnalyticMgr::UI_LevelPlay() {
    Flag(trivoloEvent, "ui_screen_levelPlay");
    onEvent("ui", trivoloEvent);
}

void GameAnalyticMgr::Func_Reset_Use() {
    Flag(trivoloEvent, "Reset_Use");
    onEvent("Func", trivoloEvent);
}

void GameAnalyticMgr::FuncOpenShop() {
    Flag(trivoloEvent, "UI_Shop");
    onEvent("Func", trivoloEvent);
}

void GameAnalyticMgr::AwardVideo(const std::string& type, EAdAnaState state, const std::string& param) {
    // Each case that reaches the end of the switch sets the name, so it is never null when it
    // becomes the event name. A new reported state must set it too.
    const char* name = nullptr;
    switch (state) {
        case EAdAnaState::showbtn: name = "ads_RVbutton_show"; break;
        case EAdAnaState::clickbtn: name = "ads_RVbutton_click"; break;
        case EAdAnaState::show:
            name = "ads_RV_show";
            rvType = type;
            rvParam = param;
            break;
        default: return;  // the other steps build no event and leave the shared set alone
    }
    trivoloEvent.clear();
    trivoloEvent.emplace_back("name", type);
    trivoloEvent.emplace_back("location", param);
    onEvent(name, trivoloEvent);
}

void GameAnalyticMgr::AwardVideo_Complete(const std::string& network) {
    trivoloEvent.clear();
    // Joined before the two texts are cleared: "revive" and "level3_1" give "revive_level3_1".
    // Without a new show step in between, a second completion would report just "_".
    trivoloEvent.emplace_back("location", rvType + "_" + rvParam);
    rvType.clear();
    rvParam.clear();
    trivoloEvent.emplace_back("network", network);
    onEvent("ads_RV_complete", trivoloEvent);
}

void GameAnalyticMgr::Interstitial(const std::string& /*type*/, EADInterstitial state, const std::string& param) {
    trivoloEvent.clear();
    if (state == EADInterstitial::ads_interstitial_show) {
        GameLogic::LevelManager* levels = Levels();
        // Without a level manager the location is sent as an empty text, so the event keeps both
        // of its parameters.
        trivoloEvent.emplace_back("location", levels ? GetLevelStr(levels->CurLvSourceID()) : std::string());
        trivoloEvent.emplace_back("network", param);
    } else {
        trivoloEvent.emplace_back(EnumName(state), "1");
    }
    onEvent(EnumName(state), trivoloEvent);
}

void GameAnalyticMgr::FirstLaunchPoint() {
    // SetFirstLaunchPoint has to run first in a launch: it takes an absent counter from 0 to 1,
    // which lets the event through here, and the next launch makes it 2, which blocks it.
    if (Store().GetInt(key_FirstLaunchPoint, 0) != 1) return;
    GameLogic::LevelManager* levels = Levels();
    trivoloEvent.clear();
    // The level text is the parameter's key, not its value; a default LevelID stands in when there
    // is no level manager.
    trivoloEvent.emplace_back(levels ? levels->CurLevel().ToString() : GameLogic::LevelID().ToString(), "1");
    onEvent("firstOpenFirstExit_location", trivoloEvent);
}

void GameAnalyticMgr::SetFirstLaunchPoint() {
    Store();  // throws when no store is open
    int launches = StoredInt::Read(key_FirstLaunchPoint, 0, 0, INT_MAX);
    // The addition saturates, so a counter at INT_MAX stays there and does not wrap round to a
    // negative number.
    Store().SetInt(key_FirstLaunchPoint, StoredInt::SaturatingAdd(launches, 1));
}

void GameAnalyticMgr::Func_RandomSkin(ESkinType) {}
void GameAnalyticMgr::AD_RV_Request() {}
void GameAnalyticMgr::AD_RV_Loaded() {}
void GameAnalyticMgr::FuncClickMultipleDiamond(int) {}

void GameAnalyticMgr::SetEventObserver(EventObserver observer) { Observer() = std::move(observer); }

GameAnalyticMgr::EventObserver& GameAnalyticMgr::Observer() {
    static EventObserver observer;
    return observer;
}

bool GameAnalyticMgr::SetLogFile(const std::string& path) {
    // The previous log is closed before anything else, so after a failed open no log is active.
    // This also allows the same path to be opened again.
    LogFile().reset();
    if (path.empty()) return true;
    // Truncation discards what an earlier run wrote to the same path.
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file) {
        engine::Log::Errorf("--analytics-log: {}: cannot be opened for writing", path);
        return false;
    }
    LogFile() = std::move(file);
    return true;
}

void GameAnalyticMgr::onEvent(const std::string& eventId, const Params& dictionary) {
    // The parameters are passed by reference to the shared set, which the next event clears, so an
    // observer that wants to keep them must copy them.
    if (auto& o = Observer()) o(eventId, dictionary);
    if (auto& file = LogFile()) {
        // The ordered variant keeps keys as inserted; plain nlohmann::json would sort them by
        // name.
        nlohmann::ordered_json line;
        line["event"] = eventId;
        // Starting from an explicit object makes an empty parameter list come out as {} and not
        // null.
        nlohmann::ordered_json params = nlohmann::ordered_json::object();
        // Should a key occur twice, the later value replaces the earlier one in the log, while the
        // observer sees both entries.
        for (const auto& [k, v] : dictionary) params[k] = v;
        line["params"] = std::move(params);
        *file << line.dump() << '\n';
        // Flushing after each event hands the line to the system at once, so it is not left in the
        // stream's buffer if the process dies.
        file->flush();
    }
}
