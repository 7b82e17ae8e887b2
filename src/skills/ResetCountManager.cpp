/*
 * Loads the stored reset count, falling back to the configured default, and passes the reset
 * button's request to the level manager. ResetBall neither checks nor lowers the count.
 */
#include "skills/ResetCountManager.h"

#include <charconv>
#include <optional>

#include "ads/GameAnalyticMgr.h"

#include "foundation/config/ConfigManger.h"
#include "level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace GameLogic {

void ResetCountManager::Initialize() {
    LoadResetCount();
    _levelManager = LevelManager::Instance();
}

void ResetCountManager::LoadResetCount() {
    const int def = ConfigManger::Instance().GameParam()->DefaultResetCount;
    // Set before any early return, so a missing store or key leaves the default in place without
    // writing it.
    _resetCount = def;
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store || !store->HasKey(key_ResetCount)) return;
    std::optional<std::string> text = store->ValueText(key_ResetCount);
    // Starting at -1 sends unreadable text down the same path as a negative number: "7" is
    // accepted, "7x" and "-2" are replaced by the default.
    int value = -1;
    if (text) {
        const char* end = text->data() + text->size();
        auto [p, ec] = std::from_chars(text->data(), end, value);
        if (ec != std::errc() || p != end) value = -1;
    }
    if (value < 0) {
        engine::Log::Warningf("reset count: \"{}\" holds \"{}\", not a count; reset to {}", key_ResetCount,
                              text.value_or(""), def);
        SaveResetCount();
        return;
    }
    _resetCount = value;
}

void ResetCountManager::ReportResetUse() { GameAnalyticMgr::Func_Reset_Use(); }

void ResetCountManager::SaveResetCount() {
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->SetInt(key_ResetCount, _resetCount);
}

void ResetCountManager::ResetBall() {
    // Looks the manager up again when the handle from Initialize is empty. The use is reported
    // only if ResetToNextBall returns true.
    if (!_levelManager) _levelManager = LevelManager::Instance();
    LevelManager* lm = _levelManager.Get();
    if (lm && lm->ResetToNextBall()) ReportResetUse();
}

}  // namespace GameLogic
