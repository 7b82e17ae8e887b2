// Setting up a game, the part of a tool's run that is not play: `level replay` starts a fresh
// session (scene from data, start-up, the level) for every stored solution. Measured whole (a
// session started on a level and torn down) and for the prefab builder alone (every screen
// prefab of the shipped UI built and dropped). Each iteration must build the same objects as the
// first: the figure is only a figure of the same work.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

namespace fs = std::filesystem;

namespace {

bool Prepare(benchmark::State& state) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    if (!carom::SceneSetup::LoadLayers(&error)) {
        state.SkipWithError(error.c_str());
        return false;
    }
    return true;
}

// Objects of the subtree under (and including) `t`.
size_t CountObjects(const engine::Transform* t) {
    size_t n = 1;
    for (size_t i = 0; i < t->ChildCount(); ++i) n += CountObjects(t->GetChild(i));
    return n;
}

size_t SceneObjects(engine::Scene& scene) {
    size_t n = 0;
    for (auto& root : scene.Roots()) n += CountObjects(root->GetTransform());
    return n;
}

// A session on level 1-3 up to the first aim, then torn down; as `level replay` does per solution.
void BM_SessionSetUpAndTearDown(benchmark::State& state) {
    if (!Prepare(state)) return;
    size_t first = 0;
    for (auto _ : state) {
        auto s = std::make_unique<carom::GameSession>(carom::GameSession::Options{GameLogic::LevelID{1, 3}, 1});
        if (!s->Start()) {
            state.SkipWithError("the session did not start");
            return;
        }
        size_t objects = SceneObjects(s->Scene());
        if (first == 0) first = objects;
        if (objects != first) {
            state.SkipWithError("a session built other objects than the first one");
            return;
        }
        s.reset();
    }
    state.counters["objects"] = static_cast<double>(first);
}
BENCHMARK(BM_SessionSetUpAndTearDown)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Every screen prefab of the shipped UI built (not woken) and dropped.
void BM_PrefabBuildScreens(benchmark::State& state) {
    if (!Prepare(state)) return;
    std::vector<std::shared_ptr<engine::PrefabAsset>> assets;
    for (auto& e : fs::directory_iterator(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/UI"))
        if (e.path().extension() == ".json") assets.push_back(engine::Prefab::Load("Prefabs/UI/" + e.path().stem().string()));
    engine::Scene scene;
    size_t first = 0;
    for (auto _ : state) {
        size_t objects = 0;
        for (auto& asset : assets) {
            std::vector<engine::PrefabIssue> issues;
            auto tree = engine::Prefab::Build(asset, scene, issues);
            if (!tree || !issues.empty()) {
                state.SkipWithError(("a screen did not build: " + asset->name).c_str());
                return;
            }
            objects += CountObjects(tree->GetTransform());
        }
        if (first == 0) first = objects;
        if (objects != first) {
            state.SkipWithError("an iteration built other objects than the first one");
            return;
        }
    }
    state.counters["objects"] = static_cast<double>(first);
    state.counters["screens"] = static_cast<double>(assets.size());
}
BENCHMARK(BM_PrefabBuildScreens)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace
