#include "ads/RateManager.h"

#include "ads/TrivoloManager.h"
#include "level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/WallClock.h"

ENGINE_REGISTER_COMPONENT(RateManager);

void RateManager::Initialize() {
    _initialized = true;
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) {
        canEnterRate = false;
        return;
    }
    if (store->HasKey(key_EnterRate)) {
        canEnterRate = false;
        return;
    }
    canEnterRate = true;
    if (store->HasKey(key_FirstEnterRate)) {
        // A number where the date text belongs never equals today's text: the later-day rule
        // applies, which is what an unreadable first-launch day should mean.
        FirstEnterTime = store->ValueText(key_FirstEnterRate).value_or("");
    } else {
        FirstEnterTime = engine::WallClock::ShortDate();
        engine::Log::Info(FirstEnterTime);
        store->SetString(key_FirstEnterRate, FirstEnterTime);
    }
}

bool RateManager::CanShow() {
    if (!_initialized || !canEnterRate) return false;
    GameLogic::LevelManager* levels = GameLogic::LevelManager::Instance();
    GameLogic::LevelID lv = levels ? levels->CurLevel() : GameLogic::LevelID();
    if (lv.SecID > 1) return false;
    if (FirstEnterTime == engine::WallClock::ShortDate()) return lv.FirID == 4;
    ++EnterCount;
    return EnterCount > 3;
}

void RateManager::ShowRateUI() {
    canEnterRate = false;
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->SetInt(key_EnterRate, 1);
    // The dialog may fail after this object is gone (scene torn down): hold a handle, not `this`.
    engine::Ref<RateManager> self = this;
    if (TrivoloManager* bridge = TrivoloManager::Instance())
        bridge->ShowRate([self] {
            if (RateManager* rate = self.Get()) rate->ShowRateError();
        });
}

void RateManager::ShowRateError() {
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->DeleteKey(key_EnterRate);
}
