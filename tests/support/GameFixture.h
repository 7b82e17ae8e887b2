#pragma once
#include <memory>
#include <string>

#include "ball/ControlPlayer.h"
#include "ball/ControllBall.h"
#include "ball/FightCamera.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "level/LevelPreLoadHandler.h"
#include "platform/render/Camera.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweener.h"

// A small game scene made in code: "Main" with the level services, "/Player" with the ball's
// controllers, a camera. Resources come from tests/fixtures/data laid over the shipped data, so
// fixture levels replace the real ones while configuration and effects are the shipped files.
class GameFixture {
public:
    explicit GameFixture(std::unique_ptr<engine::KeyValueStore> store = nullptr) {
        engine::Resources::SetRoots({CAROM_TEST_FIXTURES_DIR "/data", CAROM_SOURCE_DATA_DIR});
        _store = store ? std::move(store) : engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(_store.get());
        scene.MakeActive();
        std::string layerError;
        engine::Layers::Load(*engine::Resources::LoadJson("Settings/Layers"), &layerError);
        engine::Tweener::Default().SetClock(&scene.Clock());
        ConfigManger::Instance().LoadConfig();
        main = scene.CreateObject("Main");
        main->AddComponent<engine::TweenRunner>();
        auto* cam = scene.CreateObject("Camera");
        cam->AddComponent<engine::Camera>();
        camera = cam->AddComponent<GameLogic::FightCamera>();
        player = scene.CreateObject("Player");
        player->SetTag("Player");
        ball = player->AddComponent<GameLogic::ControllBall>();
        controlPlayer = player->AddComponent<GameLogic::ControlPlayer>();
        levelManager = GameLogic::LevelManager::Instance();
    }
    ~GameFixture() {
        engine::KeyValueStore::SetCurrent(nullptr);
        engine::Tweener::Default().SetClock(nullptr);
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    }

    // Start-up as far as the level: initialise the level manager and load the current level.
    void StartUp() {
        levelManager->Initialize();
        GameLogic::Game::Instance()->FirstLoadGame();
    }

    // One frame of 1/60 s, with the scheduler ticked as the start-up object does.
    void Frame() {
        scene.Step(1.0 / 60.0);
        Scheduler::Instance().Update();
        scene.EndFrame();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

    // Pretends the shot ball has come to rest.
    void BallStops() {
        ball->isControl = true;
        controlPlayer->SetStopMove();
    }

    engine::KeyValueStore& Store() { return *_store; }

    engine::Scene scene;
    engine::SceneObject* main = nullptr;
    engine::SceneObject* player = nullptr;
    GameLogic::ControllBall* ball = nullptr;
    GameLogic::ControlPlayer* controlPlayer = nullptr;
    GameLogic::FightCamera* camera = nullptr;
    GameLogic::LevelManager* levelManager = nullptr;

private:
    std::unique_ptr<engine::KeyValueStore> _store;
};
