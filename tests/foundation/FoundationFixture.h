#pragma once
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace FoundationTests {

// An active scene over the source tree's data, with the layer table loaded and the log captured.
class SceneFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        auto layers = engine::Resources::LoadJson("Settings/Layers");
        ASSERT_TRUE(layers);
        std::string error;
        ASSERT_TRUE(engine::Layers::Load(*layers, &error)) << error;
        engine::Log::SetSink([this](engine::ELogLevel level, std::string_view m) {
            if (level == engine::ELogLevel::Error) errors.emplace_back(m);
        });
        scene.MakeActive();
    }
    void TearDown() override {
        engine::Log::SetSink({});
        engine::Log::SetFilter(engine::ELogLevel::Info);
    }
    // One frame of 1/60 s.
    void Frame() {
        scene.Step(1.0 / 60.0);
        scene.EndFrame();
    }

    engine::Scene scene;
    std::vector<std::string> errors;
};

}  // namespace FoundationTests
