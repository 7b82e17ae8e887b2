#include "game/SceneSetup.h"

#include "level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace carom {

bool SceneSetup::LoadLayers(std::string* error) {
    auto doc = engine::Resources::LoadJson("Settings/Layers");
    auto path = engine::Resources::Resolve("Settings/Layers", {".json"});
    std::string file = path ? path->string() : (engine::Resources::Root() / "Settings/Layers.json").string();
    if (!doc) {
        *error = file + ": cannot be read or is not valid JSON";
        return false;
    }
    std::string problem;
    if (!engine::Layers::Load(*doc, &problem)) {
        *error = file + ": " + problem;
        return false;
    }
    return true;
}

bool SceneSetup::Build(engine::Scene& scene, std::optional<GameLogic::LevelID> level) {
    auto asset = engine::Prefab::Load(ScenePrefab);
    if (!asset) return false;
    // The scene's objects are roots of their own ("Main", "Player", the camera): the prefab's root
    // is a holder whose children are adopted as scene roots.
    std::vector<engine::PrefabIssue> issues;
    auto holder = engine::Prefab::Build(asset, scene, issues);
    if (!issues.empty()) {
        engine::Log::Error(issues.front().ToString());
        return false;
    }
    if (!holder) return false;
    engine::Transform* t = holder->GetTransform();
    std::vector<std::unique_ptr<engine::SceneObject>> roots;
    while (t->ChildCount() > 0) roots.push_back(t->DetachBuiltChild(0));
    // Test mode must be set before anything wakes: the level manager reads it at start-up.
    for (auto& r : roots) {
        if (auto* lm = r->GetComponentInChildren<GameLogic::LevelManager>(true); lm && level) {
            lm->UseThisLvID = true;
            lm->LevelID = *level;
        }
    }
    for (auto& r : roots) scene.Adopt(std::move(r), nullptr, false);
    return true;
}

}  // namespace carom
