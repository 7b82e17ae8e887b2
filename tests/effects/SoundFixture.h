#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "effects/AndroidSoundTool.h"
#include "effects/SoundControl.h"
#include "effects/SoundManager.h"
#include "foundation/Scheduler.h"
#include "platform/audio/AudioBackend.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/core/Random.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

namespace EffectsTests {

// A scene whose "Main" carries the sound services with the shipped clips, over the null audio
// backend and an in-memory store. The scheduler is ticked every frame, as the start-up object
// does, with game time under the test's control.
class SoundFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        engine::AudioDevice::Instance().Open({.headless = true, .settings = {}});
        store = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(store.get());
        engine::Random::Seed(7);
        Scheduler::Instance().SetTimeSource([this] { return now; });
    }
    void TearDown() override {
        scene.reset();
        Scheduler::Instance().SetTimeSource({});
        engine::KeyValueStore::SetCurrent(nullptr);
    }

    // Builds the scene (after the test has put what it wants into the store) and runs one frame,
    // which runs the start hooks.
    void Launch() {
        scene = std::make_unique<engine::Scene>();
        scene->MakeActive();
        nlohmann::json doc = {
            {"format", 1},
            {"root",
             {{"name", "Main"},
              {"components",
               {{{"type", "SoundManager"}},
                {{"type", "SoundControl"},
                 {"targetClips", {"Sounds/target_hit_1", "Sounds/target_hit_2", "Sounds/target_hit_3", "Sounds/target_hit_4"}},
                 {"normalWallClip", "Sounds/wall_normal"},
                 {"bounceWallClip", "Sounds/wall_bounce"},
                 {"bombClip", "Sounds/bomb_explode"},
                 {"bgmClips", {"Music/bgm_sunny", "Music/bgm_drift", "Music/bgm_breeze"}},
                 {"lvCompleteSound", "Sounds/level_complete"},
                 {"diamondClip", "Sounds/diamond_pickup"}}}}}}};
        main = engine::Prefab::Instantiate(engine::Prefab::FromJson("SoundScene", doc), *scene);
        ASSERT_NE(main, nullptr);
        manager = SoundManager::Instance();
        control = SoundControl::Instance();
        ASSERT_TRUE(manager && control);
        Frame();
        Null().ClearCalls();
    }

    void Frame() {
        scene->Step(1.0 / 60.0);
        Scheduler::Instance().Update();
        scene->EndFrame();
    }

    engine::NullAudioBackend& Null() { return *engine::AudioDevice::Instance().Null(); }

    // Clips started on effect channels since the last ClearCalls, in order.
    std::vector<std::string> Effects() {
        std::vector<std::string> out;
        for (const auto& c : Null().Calls())
            if (c.op == engine::NullAudioBackend::EOp::Play && c.channel != engine::AudioBackend::MusicChannel)
                out.push_back(c.clip);
        return out;
    }
    // Tracks started on the music channel since the last ClearCalls, in order.
    std::vector<std::string> Tracks() {
        std::vector<std::string> out;
        for (const auto& c : Null().Calls())
            if (c.op == engine::NullAudioBackend::EOp::Play && c.channel == engine::AudioBackend::MusicChannel)
                out.push_back(c.clip);
        return out;
    }

    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::Scene> scene;
    engine::SceneObject* main = nullptr;
    SoundManager* manager = nullptr;
    SoundControl* control = nullptr;
    float now = 0.0f;
};

}  // namespace EffectsTests
