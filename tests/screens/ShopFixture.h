#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ads/AdController.h"
#include "economy/PlayerData.h"
#include "economy/SkinManager.h"
#include "foundation/Scheduler.h"
#include "game/SceneSetup.h"
#include "level/Game.h"
#include "platform/app/AppOptions.h"
#include "platform/app/AppUI.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/RectTransform.h"
#include "screens/ShopUI.h"
#include "screens/SkinViewUI.h"
#include "screens/UIManager.h"

// The real game headless, built from data/Prefabs/Scene/Main.json with the screens' UI attached
// (AppUI: laid out and hit-tested as in a window) on the reference 1080 x 1920 screen, so UI
// pixels are reference pixels. Taps go in as touches of touch 0 through the scene's Input, the
// player's path. The store is in memory; the engine random is seeded.
class ShopGame : public ::testing::Test {
protected:
    static constexpr int W = 1080, H = 1920;

    void SetUp() override {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        store = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(store.get());
        scene = std::make_unique<engine::Scene>();
        scene->MakeActive();
        engine::Screen::SetSize(W, H);
        scene->GetInput().SetScreenSize(W, H);
        engine::AppOptions app;
        app.headless = true;
        app.width = W;
        app.height = H;
        runner = std::make_unique<engine::HeadlessRunner>(*scene, app);
        runner->AddFrameStartHook([this](double) {
            scene->GetInput().BeginFrame();
            if (auto events = std::exchange(_events, {})) events(scene->GetInput());
        });
        ui = std::make_unique<engine::AppUI>(*scene);
        ui->Attach(*runner);
        engine::Random::Seed(11);
        std::string layerError;
        ASSERT_TRUE(carom::SceneSetup::LoadLayers(&layerError)) << layerError;
        ASSERT_TRUE(carom::SceneSetup::Build(*scene, std::nullopt));
        Frames(5);  // start-up
    }
    void TearDown() override {
        ui.reset();
        runner.reset();
        scene.reset();
        engine::KeyValueStore::SetCurrent(nullptr);
    }

    void Frame() { runner->StepFrame(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // The on-screen rect of the object at `path` below the UI root (after the last layout).
    engine::ui::Rect RectOf(const std::string& path) {
        engine::SceneObject* o = scene->Find("/UI/" + path);
        EXPECT_TRUE(o) << path;
        return o ? o->GetComponent<engine::ui::RectTransform>()->ScreenRect() : engine::ui::Rect{};
    }
    // A tap at `p` (pixels, top-left origin): down in one frame, up in the next.
    void Tap(engine::Vector2 p) {
        engine::Vector2 in{p.x, H - p.y};
        _events = [in](engine::Input& i) { i.TouchDown(0, in); };
        Frame();
        _events = [in](engine::Input& i) { i.TouchUp(0, in); };
        Frame();
    }
    void TapOn(const std::string& path) { Tap(RectOf(path).Center()); }
    bool Active(const std::string& path) {
        engine::SceneObject* o = scene->Find("/UI/" + path);
        return o && o->ActiveInHierarchy();
    }

    // Into play as the menu's tap does it, with `diamonds` in the wallet.
    void Play(int diamonds) {
        Frames(30);
        GameLogic::Game::Instance()->StartGame();
        Frames(3);
        if (diamonds > 0) PlayerData::Instance().AddDiamond(diamonds);
    }
    // The shop on the page of `kind`: the HUD's page choice, then a tap on its skin button.
    ShopUI* OpenShop(ESkinType kind = ESkinType::Ball) {
        ShopUI::CurSkinType = kind;
        Frames(1);
        TapOn("GameUI/Btn_Skin");
        EXPECT_TRUE(UIManager::Instance()->IsOpening(ShopUI::NAME)) << "the HUD's skin button did not open the shop";
        return UIManager::Instance()->GetUI<ShopUI>();
    }
    engine::PublisherSdk* Sdk() { return engine::PublisherSdk::Find(); }
    // Waits for a rewarded ad to be loaded (the local network's latency).
    void WaitForAds() { Seconds(3.0f); }

    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::HeadlessRunner> runner;
    std::unique_ptr<engine::AppUI> ui;

private:
    std::function<void(engine::Input&)> _events;
};
