#include "level/LevelIDHandler_Mode3.h"

#include <algorithm>

#include "foundation/StoredInt.h"
#include "foundation/config/ConfigManger.h"
#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

namespace GameLogic {

void LevelIDHandler_Mode3::Initialize() {
    auto* store = engine::KeyValueStore::Current();
    int levelCount = std::clamp(ConfigManger::Instance().GameParam()->LevelCount, 0, LevelID::MaxGroup);
    // Stored values are validated here, where they are used: a count below 1 is no mapping, and
    // offsets beyond the group range would overflow the mapping's sum.
    lMax = StoredInt::Read(key_localMaxLv, std::max(levelCount, 1), 1, LevelID::MaxGroup);
    lvOffset = StoredInt::Read(key_lvOffset, 0, -LevelID::MaxGroup, LevelID::MaxGroup);
    configMax = levelCount;
    _maxStored = store->HasKey(key_localMaxLv);
}

LevelID LevelIDHandler_Mode3::GetLvSourceID(LevelID id) {
    auto* store = engine::KeyValueStore::Current();
    if (configMax != lMax) {
        if (configMax < lMax) {
            engine::Log::Error("更新后，关卡比之前少了");
        } else if (static_cast<long long>(id.FirID) + lvOffset > lMax) {
            lvOffset = static_cast<int>(std::clamp<long long>(static_cast<long long>(lMax) - id.FirID, -LevelID::MaxGroup,
                                                              LevelID::MaxGroup));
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
    // In 64 bits and as a true modulo, so a group below the offset still maps into [0, lMax).
    long long sum = static_cast<long long>(id.FirID) + lvOffset;
    return {static_cast<int>(((sum % lMax) + lMax) % lMax), id.SecID};
}

}  // namespace GameLogic
