#pragma once
#include <functional>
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
#include "platform/input/Input.h"
#include "platform/input/ScriptedInput.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/render/TextMesh.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/TweenRunner.h"
#include "platform/tween/Tweener.h"

// A small game scene made in code: "Main" with the level services, "/Player" with the ball's
// controllers, a camera. Resources come from tests/fixtures/data laid over the shipped data, so
// fixture levels replace the real ones while configuration and effects are the shipped files.
//
// The camera is the scene's main camera ("MainCamera", the overview pose of the shipped scene) on a
// 540 x 960 screen. The ball is a body of radius 0.5 without gravity (fixture levels have no table)
// with the children "SKin" and "LifeTxt" (a 3D text, inactive). Touches come from `input`, a
// script applied at the start of every frame, or from the Input calls in `onFrameStart`.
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
        engine::Screen::SetSize(ScreenWidth, ScreenHeight);
        scene.GetInput().SetScreenSize(ScreenWidth, ScreenHeight);

        auto cam = scene.CreateDetached("Camera");
        cam->SetTag("MainCamera");
        cam->GetTransform()->SetRotation(engine::Quaternion::Euler(64, 0, 0));
        mainCamera = cam->AddComponent<engine::Camera>();
        camera = cam->AddComponent<GameLogic::FightCamera>();
        camera->FarPosition = {0, 40, -24};
        camera->NearPosition = {0, 29, -15.5f};
        scene.Adopt(std::move(cam), nullptr);

        auto p = scene.CreateDetached("Player");
        p->SetTag("Player");
        p->SetLayer(engine::Layers::NameToLayer("Player"));
        body = p->AddComponent<engine::RigidBody>();
        body->SetUseGravity(false);
        p->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
        p->GetTransform()->AttachBuiltChild(scene.CreateDetached("SKin"));
        auto lifeTxt = scene.CreateDetached("LifeTxt");
        lifeTxt->InitActiveSelf(false);
        lifeTxt->AddComponent<engine::TextMesh>();
        p->GetTransform()->AttachBuiltChild(std::move(lifeTxt));
        ball = p->AddComponent<GameLogic::ControllBall>();
        controlPlayer = p->AddComponent<GameLogic::ControlPlayer>();
        player = scene.Adopt(std::move(p), nullptr);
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

    // Start-up, then play: the level is Playing and the first ball is ready.
    void StartPlaying() {
        StartUp();
        levelManager->StartLevel(-2.0f);
    }

    // One frame of 1/60 s: input (the script's events of this frame, then `onFrameStart`), the
    // scene, the scheduler ticked as the start-up object does.
    void Frame() {
        engine::Input& in = scene.GetInput();
        in.BeginFrame();
        uint64_t frame = scene.Clock().FrameCount() + 1;
        input.Apply(in, frame);
        if (onFrameStart) onFrameStart(in, frame);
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

    // Screen pixel (origin bottom-left) of a world point, through the main camera.
    engine::Vector2 ScreenOf(engine::Vector3 world) const {
        engine::Vector3 s = mainCamera->WorldToScreenPoint(world);
        return {s.x, s.y};
    }

    static constexpr int ScreenWidth = 540;
    static constexpr int ScreenHeight = 960;

    engine::Scene scene;
    engine::SceneObject* main = nullptr;
    engine::SceneObject* player = nullptr;
    GameLogic::ControllBall* ball = nullptr;
    GameLogic::ControlPlayer* controlPlayer = nullptr;
    GameLogic::FightCamera* camera = nullptr;
    engine::Camera* mainCamera = nullptr;
    engine::RigidBody* body = nullptr;
    engine::ScriptedInput input;
    std::function<void(engine::Input&, uint64_t frame)> onFrameStart;
    GameLogic::LevelManager* levelManager = nullptr;

private:
    std::unique_ptr<engine::KeyValueStore> _store;
};
