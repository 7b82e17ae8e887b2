// The ad layer's cost, side by side in one run:
//   BM_AdOverlayFrame/0 vs /1   a headless frame of the whole game (scene from data, the first
//       level at the menu, the UI laid out, hit-tested and drawn into ImGui's lists) without and
//       with the rewarded-ad overlay up. The overlay stops the game clock, so the baseline stands
//       still too (an app pause): both take no physics step and run the same objects' hooks; the
//       only difference is the overlay. Asserted: same frames, no fixed step in either.
//   BM_PublisherSdkIdle   the SDK's frame hook with nothing to do (nothing loading, no ad up),
//       reported with the share of a game frame it takes ("share_of_frame", measured in the same
//       run on the same scene).
#include <benchmark/benchmark.h>

#include <chrono>

#include "game/SceneSetup.h"
#include "platform/app/AppUI.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

namespace {

// The shipped game, headless, settled at the menu with its first ads loaded.
struct Game {
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::OpenInMemory();
    engine::Scene scene;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::AppUI> ui;
    engine::PublisherSdk* sdk = nullptr;
    std::string error;

    bool Build() {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        engine::Log::SetFilter(engine::ELogLevel::None);
        if (!carom::SceneSetup::LoadLayers(&error)) return false;
        engine::KeyValueStore::SetCurrent(store.get());
        scene.MakeActive();
        engine::Screen::SetSize(540, 960);
        scene.GetInput().SetScreenSize(540, 960);
        runner = std::make_unique<engine::HeadlessRunner>(scene);
        ui = std::make_unique<engine::AppUI>(scene);
        ui->Attach(*runner);
        if (!carom::SceneSetup::Build(scene, std::nullopt)) {
            error = "the game scene did not build";
            return false;
        }
        runner->RunFrames(180);  // start-up, the first loads (2 s)
        sdk = engine::PublisherSdk::Find();
        if (!sdk || !sdk->IsRewardedReady(sdk->Settings().rewardedUnitId, "loop")) {
            error = "no rewarded ad loaded";
            return false;
        }
        return true;
    }
    ~Game() {
        ui.reset();
        runner.reset();
        engine::KeyValueStore::SetCurrent(nullptr);
        engine::Log::SetFilter(engine::ELogLevel::Info);
    }
};

void BM_AdOverlayFrame(benchmark::State& state) {
    Game g;
    if (!g.Build()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    const bool overlay = state.range(0) == 1;
    if (overlay) {
        g.sdk->ShowRewarded(g.sdk->Settings().rewardedUnitId, {});
    } else {
        g.scene.Clock().SetPaused(true);
    }
    g.runner->RunFrames(2);  // laid out once
    double fixedBefore = g.scene.Clock().FixedTime();
    uint64_t framesBefore = g.scene.Clock().FrameCount();
    for (auto _ : state) g.runner->StepFrame();
    uint64_t frames = g.scene.Clock().FrameCount() - framesBefore;
    if (frames != static_cast<uint64_t>(state.iterations())) state.SkipWithError("frames differ from iterations");
    if (g.scene.Clock().FixedTime() != fixedBefore) state.SkipWithError("a physics step ran: the work differs");
    if ((g.sdk->Overlay() != engine::PublisherSdk::EOverlay::None) != overlay) state.SkipWithError("overlay state changed");
    state.counters["overlay"] = overlay ? 1 : 0;
}
BENCHMARK(BM_AdOverlayFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_PublisherSdkIdle(benchmark::State& state) {
    Game g;
    if (!g.Build()) {
        state.SkipWithError(g.error.c_str());
        return;
    }
    if (g.sdk->PendingLoads() != 0 || g.sdk->Overlay() != engine::PublisherSdk::EOverlay::None) {
        state.SkipWithError("the SDK is not idle");
        return;
    }
    // A game frame of this very scene, for the share.
    constexpr int FrameSamples = 300;
    auto t0 = std::chrono::steady_clock::now();
    g.runner->RunFrames(FrameSamples);
    double frameNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t0).count() / FrameSamples;
    for (auto _ : state) g.sdk->Update();
    auto t1 = std::chrono::steady_clock::now();
    constexpr int UpdateSamples = 100000;
    for (int i = 0; i < UpdateSamples; ++i) g.sdk->Update();
    double updateNs = std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - t1).count() / UpdateSamples;
    state.counters["frame_ns"] = frameNs;
    state.counters["share_of_frame"] = updateNs / frameNs;
}
BENCHMARK(BM_PublisherSdkIdle)->Unit(benchmark::kNanosecond);

}  // namespace
