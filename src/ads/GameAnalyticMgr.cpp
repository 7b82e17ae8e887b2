#include "ads/GameAnalyticMgr.h"

#include <stdexcept>

#include "platform/store/KeyValueStore.h"

namespace {
engine::KeyValueStore& Store() {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) throw std::logic_error("GameAnalyticMgr: no key-value store is open");
    return *store;
}
}  // namespace

void GameAnalyticMgr::FirstLaunchPoint() {
    if (Store().GetInt(key_FirstLaunchPoint, 0) != 1) return;
    // The parameter naming the current level ("{first}-{second}" -> "1") joins with the level
    // manager.
    onEvent("firstOpenFirstExit_location", {});
}

void GameAnalyticMgr::SetFirstLaunchPoint() {
    engine::KeyValueStore& store = Store();
    store.SetInt(key_FirstLaunchPoint, store.GetInt(key_FirstLaunchPoint, 0) + 1);
}

void GameAnalyticMgr::SetEventObserver(EventObserver observer) { Observer() = std::move(observer); }

GameAnalyticMgr::EventObserver& GameAnalyticMgr::Observer() {
    static EventObserver observer;
    return observer;
}

void GameAnalyticMgr::onEvent(const std::string& eventId, const Params& dictionary) {
    if (auto& o = Observer()) o(eventId, dictionary);
}
