#pragma once
#include <functional>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/PlayerData.h"
#include "platform/input/Input.h"
#include "platform/input/PointerOverUi.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPointerInput.h"
#include "platform/ui/UISystem.h"
#include "foundation/HintManager.h"
#include "screens/UIManager.h"
#include "support/GameFixture.h"

// The game fixture with the UI of a running game: a canvas root carrying the screen manager with
// the shipped screen prefabs, the scene's UISystem updated from touch 0 before each frame, and
// the pointer-over-UI hit test installed. The window is the reference 1080 x 1920, so canvas
// units are pixels.
class ScreensFixture : public ::testing::Test {
protected:
    static constexpr float W = 1080.0f, H = 1920.0f;

    void SetUp() override {
        game.scene.GetInput().SetScreenSize(static_cast<int>(W), static_cast<int>(H));
        engine::UiHitTest = [this] { return ui.IsPointerOverUI(); };
        HintManager::OnAddHint = nullptr;
    }
    void TearDown() override {
        engine::UiHitTest = [] { return false; };
        HintManager::OnAddHint = nullptr;
    }

    // The canvas root with a manager over `prefabs` (woken after its fields are set).
    UIManager* MakeManager(std::vector<std::string> prefabs) {
        auto* root = game.scene.CreateObject("UI");
        root->AddComponent<engine::ui::RectTransform>();
        root->AddComponent<engine::ui::Canvas>();
        root->SetActive(false);
        auto* m = root->AddComponent<UIManager>();
        m->ScreenPrefabs = std::move(prefabs);
        root->SetActive(true);
        return m;
    }
    // Start-up as the start-up object does it: level services, the four screens, the level.
    UIManager* StartUp() {
        PlayerData::Instance().Initialize();
        game.levelManager->Initialize();
        UIManager* m = MakeManager({"MenuUI", "SettingUI", "DiamondUI", "HintUI"});
        for (const char* n : {"MenuUI", "SettingUI", "DiamondUI", "HintUI"}) m->Open(n);
        GameLogic::Game::Instance()->FirstLoadGame();
        return m;
    }

    // One frame as the runner makes it: input phases advance, this frame's touch events arrive,
    // the UI updates, then the scene steps.
    void Frame(const std::function<void(engine::Input&)>& events = {}) {
        game.onFrameStart = [&](engine::Input& in, uint64_t) {
            if (events) events(in);
            ui.Update(engine::ui::UIPointerInput::FromInput(in, W, H), W, H);
        };
        game.Frame();
        game.onFrameStart = nullptr;
    }
    // A tap at `p` (pixels, top-left origin): down in one frame, up in the next.
    void Tap(engine::Vector2 p) {
        engine::Vector2 in{p.x, H - p.y};
        Frame([in](engine::Input& input) { input.TouchDown(0, in); });
        Frame([in](engine::Input& input) { input.TouchUp(0, in); });
    }
    // Centre of the object at `path` below the UI root, after a layout pass.
    engine::Vector2 CentreOf(const std::string& path) {
        ui.Layout(W, H);
        engine::SceneObject* o = game.scene.Find("/UI/" + path);
        EXPECT_TRUE(o) << path;
        return o ? o->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center() : engine::Vector2{};
    }

    GameFixture game;
    engine::ui::UISystem ui{game.scene};
};
