#include "level/LevelIDHandler_Mode3.h"

#include "foundation/config/ConfigManger.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace GameLogic {

void LevelIDHandler_Mode3::Initialize() {
    auto* store = engine::KeyValueStore::Current();
    int levelCount = ConfigManger::Instance().GameParam()->LevelCount;
    lMax = store->GetInt(key_localMaxLv, levelCount);
    lvOffset = store->GetInt(key_lvOffset, 0);
    configMax = levelCount;
    _maxStored = store->HasKey(key_localMaxLv);
}

LevelID LevelIDHandler_Mode3::GetLvSourceID(LevelID id) {
    auto* store = engine::KeyValueStore::Current();
    if (configMax != lMax) {
        if (configMax < lMax) {
            engine::Log::Error("更新后，关卡比之前少了");
        } else if (id.FirID + lvOffset > lMax) {
            lvOffset = lMax - id.FirID;
            store->SetInt(key_lvOffset, lvOffset);
        }
        lMax = configMax;
        store->SetInt(key_localMaxLv, lMax);
        _maxStored = true;
    } else if (!_maxStored) {
        // The count the mapping wraps around must be on record before any update changes it:
        // otherwise the next build would take its own count for the old one and never re-base.
        store->SetInt(key_localMaxLv, lMax);
        _maxStored = true;
    }
    // A zero or negative count would divide by zero; the table check refuses it, this is the last guard.
    if (lMax <= 0) return {0, id.SecID};
    return {(id.FirID + lvOffset) % lMax, id.SecID};
}

}  // namespace GameLogic
