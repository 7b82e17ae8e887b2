/*
 * Supplies level instances and keeps their prefabs in a cache keyed by source level.
 * GetLvBySourceID takes the prefab from the cache or loads it on the spot, creates an instance,
 * then starts loading the following level in the background so the next request finds it ready.
 * Initialize must run first, as the level manager it stores provides the mapping used for that
 * preload.
 */
#include "level/LevelPreLoadHandler.h"

#include <algorithm>

#include <fmt/format.h>

#include "level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(LevelPreLoadHandler);

void LevelPreLoadHandler::Initialize() { _levels = &LevelManager::Require(); }

ILevelIDHandler* LevelPreLoadHandler::IdHandler() const {
    LevelManager* lm = _levels.Get();
    return lm ? lm->LevelIDHandler() : nullptr;
}

std::string LevelPreLoadHandler::GetLvPath(LevelID id) { return fmt::format("Prefabs/Level/Level_{}_{}", id.FirID, id.SecID); }

// A failed load is not cached, so a later request tries again.
std::shared_ptr<engine::PrefabAsset> LevelPreLoadHandler::GetLvByIDImmediately(LevelID id) {
    auto asset = engine::Prefab::Load(GetLvPath(id));
    if (asset && !_preLoadLvs.count(id)) _preLoadLvs.emplace(id, asset);
    return asset;
}

bool LevelPreLoadHandler::IsLoading(LevelID id) const {
    return std::find(_loadingIDs.begin(), _loadingIDs.end(), id) != _loadingIDs.end();
}

engine::SceneObject* LevelPreLoadHandler::GetLvBySourceID(LevelID id) {
    std::shared_ptr<engine::PrefabAsset> asset;
    // An empty cache is normal for the first level, so this load gives no warning.
    if (_preLoadLvs.empty()) {
        asset = GetLvByIDImmediately(id);
    } else if (auto it = _preLoadLvs.find(id); it != _preLoadLvs.end()) {
        asset = it->second;
    } else {
        engine::Log::Warning(IsLoading(id) ? "Get Level Obj When it's loading" : "Preload Error Level Obj");
        asset = GetLvByIDImmediately(id);
    }
    // Without a prefab nothing is preloaded either; the caller has to handle the null.
    if (!asset) return nullptr;
    engine::SceneObject* instance = engine::Prefab::Instantiate(asset, *GetGameObject()->GetScene());
    if (ILevelIDHandler* ids = IdHandler()) StartRoutine(PreloadNextLv(ids->GetLvSourceID(id.GetNextID())));
    return instance;
}

engine::Routine LevelPreLoadHandler::PreloadNextLv(LevelID sourceID) {
    _loadingIDs.push_back(sourceID);
    auto request = engine::Resources::LoadJsonAsync(GetLvPath(sourceID));
    co_await request;
    // Removes a single entry, so a level requested twice counts as loading until both requests
    // end.
    if (auto it = std::find(_loadingIDs.begin(), _loadingIDs.end(), sourceID); it != _loadingIDs.end())
        _loadingIDs.erase(it);
    // Checked after the wait, since GetLvByIDImmediately may have cached the same level meanwhile.
    if (request->Result() && !_preLoadLvs.count(sourceID)) {
        // The document is now in the resource cache, so this load does not touch the disk again.
        if (auto asset = engine::Prefab::Load(GetLvPath(sourceID))) _preLoadLvs.emplace(sourceID, asset);
    }
}

void LevelPreLoadHandler::ClearCurLvObj(int firID) {
    for (auto it = _preLoadLvs.begin(); it != _preLoadLvs.end();) {
        if (it->first.FirID == firID) {
            it = _preLoadLvs.erase(it);
        } else {
            ++it;
        }
    }
    // Comes after the erasing, so that the cache no longer holds the dropped prefabs when unused
    // assets are unloaded.
    engine::Resources::UnloadUnusedAssets();
}

void LevelPreLoadHandler::ClearCurLvObj(LevelID lv) {
    ILevelIDHandler* ids = IdHandler();
    if (!ids) return;
    LevelID src = ids->GetLvSourceID(lv);
    _preLoadLvs.erase(src);
}

}  // namespace GameLogic
