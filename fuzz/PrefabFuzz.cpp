// Fuzzes prefab loading: any JSON document builds a tree or reports problems, never crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/log/Log.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs on the first input only; the log filter then stays off for the rest of the process.
    static bool quiet = [] {
        engine::Log::SetFilter(engine::ELogLevel::None);
        return true;
    }();
    (void)quiet;
    auto doc = nlohmann::json::parse(data, data + size, nullptr, false);
    if (doc.is_discarded()) return 0;
    // Must outlive the tree built for it: locals are destroyed in reverse order, so a rejected
    // tree goes first.
    engine::Scene scene;
    scene.MakeActive();
    std::vector<engine::PrefabIssue> issues;
    auto tree = engine::Prefab::Build(engine::Prefab::FromJson("fuzz", std::move(doc)), scene, issues);
    // Only a tree without reported issues is adopted and run for one frame.
    if (tree && issues.empty()) {
        scene.Adopt(std::move(tree), nullptr, false);
        scene.Step(1.0 / 60.0);
        scene.EndFrame();
    }
    return 0;
}
