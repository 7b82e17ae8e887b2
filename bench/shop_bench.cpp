// A frame of the real game (headless, the screens laid out, hit-tested and drawn into ImGui's draw
// lists) with the shop open on its ball page, side by side:
//   BM_ShopFrame/still/N    a finger held on the grid without moving;
//   BM_ShopFrame/scroll/N   the same finger dragging the grid up and down over its whole length,
//                           so lines leave and enter the view and items are reused.
// N is the number of data items in the grid: 7 (the shipped catalogue's diamond ball skins, whose
// three lines all stay alive) and 210 (a long list, where scrolling recycles items every few
// frames). Both variants run the same frames of the same game with the same items alive; the
// counters say how many items were made (the grid must not make more while it scrolls) and how
// many were filled per frame, and how far the grid moved per frame (0 when still).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include "economy/PlayerData.h"
#include "economy/SkinManager.h"
#include "game/SceneSetup.h"
#include "level/Game.h"
#include "platform/app/AppOptions.h"
#include "platform/app/AppUI.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "screens/ShopUI.h"
#include "screens/ShopUI_BallItem.h"
#include "screens/ShopUI_BallPage.h"
#include "screens/UIDynamic.h"
#include "screens/UIManager.h"

namespace {

constexpr int W = 1080, H = 1920;

// One game for every benchmark of this file (the game's services are bound to one scene).
struct ShopGame {
    std::unique_ptr<engine::KeyValueStore> store = engine::KeyValueStore::OpenInMemory();
    engine::Scene scene;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::AppUI> ui;
    std::optional<engine::Vector2> touch;  // touch 0 this frame (pixels, top-left origin)
    bool down = false;
    bool release = false;
    ShopUI* shop = nullptr;
    UIDynamic* grid = nullptr;
    int filled = 0;

    ShopGame() {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        engine::KeyValueStore::SetCurrent(store.get());
        scene.MakeActive();
        engine::Screen::SetSize(W, H);
        scene.GetInput().SetScreenSize(W, H);
        engine::AppOptions app;
        app.headless = true;
        app.width = W;
        app.height = H;
        runner = std::make_unique<engine::HeadlessRunner>(scene, app);
        runner->AddFrameStartHook([this](double) {
            engine::Input& in = scene.GetInput();
            in.BeginFrame();
            if (release && down && touch) in.TouchUp(0, {touch->x, H - touch->y});
            if (release) {
                release = down = false;
                touch.reset();
            }
            if (!touch) return;
            engine::Vector2 p{touch->x, H - touch->y};
            if (!down) in.TouchDown(0, p);
            else in.TouchMove(0, p);
            down = true;
        });
        ui = std::make_unique<engine::AppUI>(scene);
        ui->Attach(*runner);
        engine::Random::Seed(3);
        std::string error;
        carom::SceneSetup::LoadLayers(&error);
        carom::SceneSetup::Build(scene, std::nullopt);
        for (int i = 0; i < 40; ++i) runner->StepFrame();
        GameLogic::Game::Instance()->StartGame();
        for (int i = 0; i < 5; ++i) runner->StepFrame();
        UIManager::Instance()->Open(ShopUI::NAME);
        shop = UIManager::Instance()->GetUI<ShopUI>();
        grid = shop->BallPage->UIDynamic_Content.Get();
        runner->StepFrame();
    }
    // The grid over `count` items (the catalogue's cells repeated for a long list).
    void SetCount(int count) {
        ShopUI_BallPage* page = shop->BallPage.Get();
        grid->UpdateItem = [this, page](engine::SceneObject* item, int index) {
            ++filled;
            auto& list = page->SkinList;
            item->GetComponent<ShopUI_BallItem>()->InitItem(page, list[static_cast<size_t>(index) % list.size()]);
        };
        grid->SetScrollOffset(0);
        grid->Init(count);
        runner->StepFrame();
    }
    void Release() {
        release = true;
        runner->StepFrame();
        runner->StepFrame();
    }
};

ShopGame& Game() {
    static ShopGame g;
    return g;
}

void BM_ShopFrame(benchmark::State& state) {
    ShopGame& g = Game();
    const bool scroll = state.range(0) == 1;
    g.SetCount(static_cast<int>(state.range(1)));
    engine::ui::Rect view = g.grid->scrollRect->GetComponent<engine::ui::RectTransform>()->ScreenRect();
    const engine::Vector2 centre = view.Center();
    // A drag of a full view height up and back down, 2 s each way: the pointer's path over frames.
    const float amplitude = scroll ? view.Height() * 1.5f : 0.0f;
    const int period = 240;
    g.touch = centre;
    g.runner->StepFrame();
    const int createdBefore = g.grid->CreatedCount();
    g.filled = 0;
    int64_t frames = 0;
    double travel = 0.0;  // canvas units the grid moved
    float last = g.grid->ScrollOffset();
    for (auto _ : state) {
        int phase = static_cast<int>(frames % period);
        float t = phase < period / 2 ? phase / (period / 2.0f) : 2.0f - phase / (period / 2.0f);
        g.touch = engine::Vector2{centre.x, centre.y - amplitude * t};
        g.runner->StepFrame();
        ++frames;
        travel += std::abs(g.grid->ScrollOffset() - last);
        last = g.grid->ScrollOffset();
    }
    state.counters["travelPerFrame"] = frames ? travel / static_cast<double>(frames) : 0.0;
    state.counters["frames"] = static_cast<double>(frames);
    state.counters["liveItems"] = static_cast<double>(g.grid->listItem().size());
    state.counters["itemsMadeWhileRunning"] = g.grid->CreatedCount() - createdBefore;
    state.counters["fillsPerFrame"] = frames ? static_cast<double>(g.filled) / static_cast<double>(frames) : 0.0;
    g.Release();
}
BENCHMARK(BM_ShopFrame)
    ->ArgNames({"scroll", "items"})
    ->Args({0, 7})
    ->Args({1, 7})
    ->Args({0, 210})
    ->Args({1, 210})
    ->Iterations(2400)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
