#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "level/ILevelIDHandler.h"
#include "level/LevelID.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Routine.h"

namespace GameLogic {

class LevelManager;

// Loads level templates by source level, caches them, hands out fresh instances and prefetches the
// level after each one handed out. A finished group's templates are dropped.
class LevelPreLoadHandler : public MonoSingleton<LevelPreLoadHandler> {
public:
    static constexpr const char* LvPathFmt = "Prefabs/Level/Level_{0}_{1}";

    void Initialize();
    static std::string GetLvPath(LevelID id);
    // Loads synchronously and caches; null when the template does not exist (error logged).
    std::shared_ptr<engine::PrefabAsset> GetLvByIDImmediately(LevelID id);
    // A new instance of the template (at the template's own position), or null if it can't load.
    engine::SceneObject* GetLvBySourceID(LevelID id);
    void ClearCurLvObj(int firID);
    void ClearCurLvObj(LevelID lv);

    bool IsCached(LevelID id) const { return _preLoadLvs.count(id) > 0; }
    size_t CacheSize() const { return _preLoadLvs.size(); }
    bool IsLoading(LevelID id) const;

private:
    engine::Routine PreloadNextLv(LevelID sourceID);

    std::unordered_map<LevelID, std::shared_ptr<engine::PrefabAsset>> _preLoadLvs;
    std::vector<LevelID> _loadingIDs;
    // The level mapping of the manager this was initialised for; null once that manager is gone.
    ILevelIDHandler* IdHandler() const;

    engine::Ref<LevelManager> _levels;
};

}  // namespace GameLogic
