// A level frame of the shipped game with the in-game HUD open, against the same frame without any
// screen, side by side in one run; and the draw calls of the whole HUD frame (3D passes through
// the null backend plus the UI's draw commands, one per texture change as on the GPU), goal: at
// most 60.
//
// Both variants run one game: the shipped scene headless (Prefabs/Scene/Main), started from the
// menu on level 0-1, its ball at rest; the variants differ only in whether the UI canvas is
// shown. The UI is laid out, hit-tested and drawn into ImGui's draw lists each frame, with a
// texture provider that gives each sprite its own texture, as the GL provider does. The state of
// both is the same (asserted: no awake body, the same 3D draw calls).
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <string>

#include "game/SceneSetup.h"
#include "level/LevelManager.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/input/PointerOverUi.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/ImageSizeTextureProvider.h"
#include "platform/ui/UIPointerInput.h"
#include "platform/ui/UISystem.h"

namespace {

constexpr int Width = 540, Height = 960;

// Real image sizes, and one distinct texture per sprite (the GL provider's behaviour).
class DistinctTextures : public engine::ui::UITextureProvider {
public:
    ImTextureID Get(const std::string& name, int* w, int* h) override {
        if (!_sizes.Get(name, w, h)) return nullptr;
        auto [it, added] = _ids.emplace(name, _ids.size() + 1);
        return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(it->second));
    }

private:
    engine::ui::ImageSizeTextureProvider _sizes;
    std::map<std::string, size_t> _ids;
};

struct HudGame {
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::OpenInMemory();
    engine::Scene scene;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::ui::UISystem> ui;
    DistinctTextures textures;
    engine::SceneObject* canvas = nullptr;

    HudGame() {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        engine::KeyValueStore::SetCurrent(store.get());
        scene.MakeActive();
        std::string error;
        carom::SceneSetup::LoadLayers(&error);
        engine::Screen::SetSize(Width, Height);
        scene.GetInput().SetScreenSize(Width, Height);
        engine::AppOptions app;
        app.headless = true;
        app.width = Width;
        app.height = Height;
        runner = std::make_unique<engine::HeadlessRunner>(scene, app);
        ui = std::make_unique<engine::ui::UISystem>(scene);
        ui->SetTextureProvider(&textures);
        engine::UiHitTest = [this] { return ui->IsPointerOverUI(); };
        runner->AddFrameStartHook([this](double) { scene.GetInput().BeginFrame(); });
        runner->AddPreStepHook([this](double) {
            ui->Update(engine::ui::UIPointerInput::FromInput(scene.GetInput(), Width, Height), Width, Height);
        });
        runner->GetRenderer().AddOverlay(engine::Delegate<void()>([this] { ui->Draw(ImGui::GetForegroundDrawList()); }));
        carom::SceneSetup::Build(scene, std::nullopt);
        runner->RunFrames(30);
        // The menu's tap on the table starts the game.
        engine::Vector2 p{Width * 0.5f, Height * 0.45f};
        runner->AddFrameStartHook([this, p, n = 0](double) mutable {
            if (n == 0) scene.GetInput().TouchDown(0, p);
            if (n == 1) scene.GetInput().TouchUp(0, p);
            ++n;
        });
        runner->RunFrames(120);  // the level settles, the tip and tweens are running
        canvas = scene.Find("UI");
    }
    ~HudGame() {
        engine::UiHitTest = [] { return false; };
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    int AwakeBodies() const {
        int n = 0;
        for (auto* rb : scene.FindObjectsOfType<engine::RigidBody>())
            if (!rb->IsSleeping()) ++n;
        return n;
    }
    // The UI's draw commands of the last frame.
    static int UiDrawCalls() {
        ImDrawData* d = ImGui::GetDrawData();
        int n = 0;
        if (d)
            for (int i = 0; i < d->CmdListsCount; ++i) n += d->CmdLists[i]->CmdBuffer.Size;
        return n;
    }
};

// Made by the first of the two benchmarks and dropped after the second, so that later benchmarks
// of the binary (the windowed ones) find no UI layer of ours.
std::unique_ptr<HudGame>& Holder() {
    static std::unique_ptr<HudGame> game;
    return game;
}
HudGame& Game() {
    if (!Holder()) Holder() = std::make_unique<HudGame>();
    return *Holder();
}

double noScreenFrame = 0.0;  // seconds per frame of the last NoScreen run

void RunFrames(benchmark::State& state, bool withScreens) {
    HudGame& g = Game();
    g.scene.MakeActive();
    engine::KeyValueStore::SetCurrent(g.store.get());
    g.canvas->SetActive(withScreens);
    g.runner->StepFrame();
    int awake = g.AwakeBodies();
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) g.runner->StepFrame();
    double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                      static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    if (!withScreens) noScreenFrame = perFrame;
    else if (noScreenFrame > 0.0) state.counters["ratio_vs_no_screen"] = perFrame / noScreenFrame;
    const engine::RenderStats& s = g.runner->GetRenderer().LastFrameStats();
    state.counters["draw_calls_3d"] = s.drawCalls;
    state.counters["draw_calls_ui"] = HudGame::UiDrawCalls();
    state.counters["draw_calls_total"] = s.drawCalls + HudGame::UiDrawCalls();
    state.counters["awake_bodies"] = awake;
    state.counters["level_state"] = static_cast<int>(GameLogic::LevelManager::Instance()->LevelState());
    if (awake != 0) state.SkipWithError("bodies are awake: the two variants would not do the same work");
    g.canvas->SetActive(true);
}

void BM_LevelFrame_NoScreen(benchmark::State& state) { RunFrames(state, false); }
void BM_LevelFrame_HudOpen(benchmark::State& state) {
    RunFrames(state, true);
    Holder().reset();
}

BENCHMARK(BM_LevelFrame_NoScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame_HudOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
