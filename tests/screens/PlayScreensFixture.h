#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "ball/ControlPlayer.h"
#include "ball/ControllBall.h"
#include "game/SceneSetup.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "platform/input/Input.h"
#include "platform/input/PointerOverUi.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPointerInput.h"
#include "platform/ui/UISystem.h"
#include "screens/UIManager.h"

// The shipped game scene (Prefabs/Scene/Main) as the app runs it, headless, with its UI laid out
// and hit-tested for a 1080 x 1920 window (canvas units are pixels) and driven by taps through
// touch 0: input, then the UI, then the scene, once per frame of 1/60 s. An in-memory store, which
// a test may fill before Build() to stand for an earlier launch.
class PlayScreens : public ::testing::Test {
protected:
    static constexpr float W = 1080.0f, H = 1920.0f;

    void SetUp() override {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        store = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(store.get());
        scene = std::make_unique<engine::Scene>();
        scene->MakeActive();
        std::string error;
        ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
        engine::Screen::SetSize(static_cast<int>(W), static_cast<int>(H));
        scene->GetInput().SetScreenSize(static_cast<int>(W), static_cast<int>(H));
        ui = std::make_unique<engine::ui::UISystem>(*scene);
        engine::UiHitTest = [this] { return ui->IsPointerOverUI(); };
    }
    void TearDown() override {
        engine::UiHitTest = [] { return false; };
        ui.reset();
        scene.reset();
        engine::KeyValueStore::SetCurrent(nullptr);
    }

    // Builds the scene (optionally on one source level, the level manager's test mode) and runs
    // start-up; the home menu is up.
    void Build(std::optional<GameLogic::LevelID> level = std::nullopt) {
        ASSERT_TRUE(carom::SceneSetup::Build(*scene, level));
        Frames(5);
        manager = UIManager::Instance();
        lm = GameLogic::LevelManager::Instance();
    }
    // Build, then a tap on the table starts the game, as from the home menu.
    void Play(std::optional<GameLogic::LevelID> level = std::nullopt) {
        Build(level);
        Tap({W * 0.5f, H * 0.55f});
        Frames(2);
        ASSERT_EQ(lm->LevelState(), GameLogic::ELevelState::Playing);
    }

    // Plays the player's level (group, sub) from the menu, as if the group had been played up to
    // there (the level flow as in play, not the level manager's test mode).
    void PlayAt(int group, int sub) {
        store->SetInt("Level_Mode3", group);
        Build();
        if (sub > 1) {
            lm->SetCurLevel({group, sub});
            scene->Destroy(lm->LevelRoot());
            lm->LoadLevel(true);
        }
        Tap({W * 0.5f, H * 0.55f});
        Frames(2);
        ASSERT_EQ(lm->LevelState(), GameLogic::ELevelState::Playing);
    }

    void Frame(const std::function<void(engine::Input&)>& events = {}) {
        engine::Input& in = scene->GetInput();
        in.BeginFrame();
        if (events) events(in);
        ui->Update(engine::ui::UIPointerInput::FromInput(in, W, H), W, H);
        scene->Step(1.0 / 60.0);
        scene->EndFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // Down in one frame, up in the next, at `p` (pixels, top-left origin).
    void Tap(engine::Vector2 p) {
        engine::Vector2 in{p.x, H - p.y};
        Frame([in](engine::Input& input) { input.TouchDown(0, in); });
        Frame([in](engine::Input& input) { input.TouchUp(0, in); });
    }
    // The object at `path` below the UI root ("GameOverUI/Panel/Btn_Continue").
    engine::SceneObject* Node(const std::string& path) { return scene->Find("/UI/" + path); }
    bool Shown(const std::string& path) {
        engine::SceneObject* o = Node(path);
        return o && o->ActiveInHierarchy();
    }
    // Taps the centre of the object at `path`, laid out as it is now.
    void TapOn(const std::string& path) {
        engine::SceneObject* o = Node(path);
        ASSERT_TRUE(o) << path;
        TapOn(o);
    }
    void TapOn(engine::SceneObject* o) {
        ui->Layout(W, H);
        ASSERT_TRUE(o);
        Tap(o->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center());
    }
    // The ball comes to rest: the next ball is readied (or the level ends) on the next frame.
    void BallStops() {
        auto* player = GameLogic::ControlPlayer::Instance();
        player->GetGameObject()->GetComponent<GameLogic::ControllBall>()->isControl = true;
        player->SetStopMove();
        Frame();
    }

    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::Scene> scene;
    std::unique_ptr<engine::ui::UISystem> ui;
    UIManager* manager = nullptr;
    GameLogic::LevelManager* lm = nullptr;
};
