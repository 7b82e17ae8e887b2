// A level frame of the shipped game with the in-game HUD open, against the same frame without any
// screen, side by side in one run; and the draw calls of the whole HUD frame (3D passes through
// the null backend plus the UI's draw commands, one per texture change as on the GPU), goal: at
// most 60.
//
// Both variants run one game: the shipped scene headless (Prefabs/Scene/Main), started from the
// menu on level 0-1, its ball at rest; the variants differ only in whether the UI canvas is
// shown. The UI is laid out, hit-tested and drawn into ImGui's draw lists each frame, with a
// texture provider that gives each sprite its own texture, as the GL provider does. The state of
// both is the same (asserted: no awake body, the same 3D draw calls); no ad fills, so that neither
// a banner nor the idle interstitial comes up during a run.
//
// The same game frame with a finger on the table, against the HUD frame without one: the long
// trajectory line drawn with the finger held still, and with the finger moving between two aims
// every frame (each frame sweeps every leg of a new prediction; asserted: the lines shown and the
// sweeps per frame are the claimed ones, no body awake).
#include <benchmark/benchmark.h>

#include <imgui.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ball/DrawLineMgr.h"
#include "game/SceneSetup.h"
#include "level/LevelManager.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/input/Input.h"
#include "platform/input/PointerOverUi.h"
#include "platform/physics/RigidBody.h"
#include "platform/publisher/PublisherSdk.h"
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
    // What a finger does at the start of the next frames (after the input's frame begins).
    std::function<void(engine::Input&)> touch;

    HudGame() {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        engine::KeyValueStore::SetCurrent(store.get());
        // No ad fills: a banner, or the interstitial that 30 s without a touch brings up, would
        // change what a frame draws partway through a run.
        engine::PublisherSdk::SetFillOverride(0.0f);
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
        runner->AddFrameStartHook([this](double) {
            scene.GetInput().BeginFrame();
            if (touch) touch(scene.GetInput());
        });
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
        engine::PublisherSdk::SetFillOverride(std::nullopt);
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

// Returns the seconds per frame.
double RunFrames(benchmark::State& state, bool withScreens) {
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
    return perFrame;
}

double hudFrame = 0.0;  // seconds per frame of the last HudOpen run

void BM_LevelFrame_NoScreen(benchmark::State& state) { RunFrames(state, false); }
void BM_LevelFrame_HudOpen(benchmark::State& state) { hudFrame = RunFrames(state, true); }

// A finger put down on the open table (below the HUD's top bar, above its bottom row) and pulled
// toward one of two aims that both show the long line with the most legs the table allows from the
// ball's rest position. Found the way a player would: by pulling in each direction and looking.
struct Drag {
    engine::Vector2 start{Width * 0.5f, Height * 0.45f};
    engine::Vector2 aims[2];
    size_t legs = 0;
    uint64_t sweeps = 0;  // per prediction of either aim; 0 when the two differ
};

const GameLogic::DrawLineMgr* Lines() { return GameLogic::DrawLineMgr::Instance(); }

Drag StartLongDrag(HudGame& g) {
    GameLogic::DrawLineMgr::SetLineState(true);
    Drag d;
    g.touch = [&d](engine::Input& in) { in.TouchDown(0, d.start); };
    g.runner->StepFrame();
    constexpr float Pull = 160.0f;  // pixels: a strong pull, well over the shooting threshold
    std::vector<size_t> legsAt;
    for (int deg = 0; deg < 360; deg += 3) {
        const float a = static_cast<float>(deg) * 3.14159265f / 180.0f;
        g.touch = [&](engine::Input& in) { in.TouchMove(0, {d.start.x + Pull * std::cos(a), d.start.y + Pull * std::sin(a)}); };
        g.runner->StepFrame();
        legsAt.push_back(Lines() ? Lines()->ShownLines().size() : 0);
    }
    // Two neighbouring directions with the most legs, so that moving between them sweeps as many.
    for (size_t i = 0; i < legsAt.size(); ++i) {
        const size_t j = (i + 1) % legsAt.size();
        if (legsAt[i] == legsAt[j] && legsAt[i] > d.legs) {
            d.legs = legsAt[i];
            for (size_t k = 0; k < 2; ++k) {
                const float a = static_cast<float>(3 * (k == 0 ? i : j)) * 3.14159265f / 180.0f;
                d.aims[k] = {d.start.x + Pull * std::cos(a), d.start.y + Pull * std::sin(a)};
            }
        }
    }
    // Each aim's prediction sweeps as many legs as the other's (a bounce point's own sweep may retry).
    uint64_t perAim[2];
    for (int k : {1, 0}) {
        const engine::Vector2 aim = d.aims[k];
        const uint64_t before = Lines() ? Lines()->SweepCount() : 0;
        g.touch = [aim](engine::Input& in) { in.TouchMove(0, aim); };
        g.runner->StepFrame();
        perAim[k] = (Lines() ? Lines()->SweepCount() : 0) - before;
    }
    d.sweeps = perAim[0] == perAim[1] ? perAim[0] : 0;
    g.touch = nullptr;
    for (int i = 0; i < 60; ++i) g.runner->StepFrame();
    return d;
}

// The finger stays down from the first drag case to the end of the game: lifting it would shoot.
std::optional<Drag>& HeldDrag() {
    static std::optional<Drag> drag;
    return drag;
}

void RunDragFrames(benchmark::State& state, bool moving) {
    HudGame& g = Game();
    g.scene.MakeActive();
    engine::KeyValueStore::SetCurrent(g.store.get());
    if (!HeldDrag()) HeldDrag() = StartLongDrag(g);
    const Drag& d = *HeldDrag();
    g.touch = [&d](engine::Input& in) { in.TouchMove(0, d.aims[0]); };
    for (int i = 0; i < 30; ++i) g.runner->StepFrame();
    g.touch = nullptr;
    const int awake = g.AwakeBodies();
    const uint64_t sweeps0 = Lines() ? Lines()->SweepCount() : 0;
    bool second = false;
    if (moving)
        g.touch = [&](engine::Input& in) {
            second = !second;
            in.TouchMove(0, d.aims[second ? 1 : 0]);
        };
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) g.runner->StepFrame();
    g.touch = nullptr;
    const double perFrame = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                            static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const size_t shown = Lines() ? Lines()->ShownLines().size() : 0;
    const uint64_t sweeps = Lines() ? Lines()->SweepCount() - sweeps0 : 0;
    const uint64_t expectedSweeps = moving ? d.sweeps * static_cast<uint64_t>(state.iterations()) : 0;
    state.counters["legs"] = static_cast<double>(shown);
    state.counters["sweeps/frame"] = static_cast<double>(sweeps) / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["awake_bodies"] = awake;
    if (hudFrame > 0.0) state.counters["ratio_vs_no_finger"] = perFrame / hudFrame;
    if (d.legs < 2 || d.sweeps < d.legs || shown != d.legs || g.scene.GetInput().TouchCount() != 1)
        state.SkipWithError("the drag is not the long line this case claims");
    else if (sweeps != expectedSweeps)
        state.SkipWithError("the sweeps are not what this case claims");
    else if (awake != 0)
        state.SkipWithError("bodies are awake: the frames would not do the work of the frame without a finger");
}

void BM_LevelFrame_HudDragHeld(benchmark::State& state) { RunDragFrames(state, false); }
void BM_LevelFrame_HudDragMoving(benchmark::State& state) {
    RunDragFrames(state, true);
    HeldDrag().reset();
    Holder().reset();
}

BENCHMARK(BM_LevelFrame_NoScreen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame_HudOpen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame_HudDragHeld)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LevelFrame_HudDragMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
