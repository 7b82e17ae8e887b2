/*
 * Checks how vibration requests are merged, delivered and switched off. StartVibrator() only asks
 * for a buzz; the next scene step hands it to the native plug-in, whose request list the tests
 * count. The plug-in object outlives each scene, so its list is cleared between tests, while the
 * on/off switch lives in an in-memory store that must be current before the tool is created.
 */
#include <optional>

#include <gtest/gtest.h>

#include "effects/VibratorTool.h"
#include "platform/native/NativeVibrationPlugin.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

namespace EffectsTests {

class VibratorToolTest : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(store.get());
        plugin()->ClearRequests();
    }
    void TearDown() override {
        // The scene goes first, so the tool is destroyed while the store is still current.
        scene.reset();
        plugin()->ClearRequests();
        // The store is freed with the fixture, so the global pointer to it must be cleared here.
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    static engine::NativeVibrationPlugin* plugin() { return engine::NativeVibrationPlugin::getInstance("Main"); }

    // A scene with "Main"; the tool is made on demand by the first lookup, as the game does.
    void Launch() {
        scene = std::make_unique<engine::Scene>();
        scene->MakeActive();
        scene->CreateObject("Main");
        tool = VibratorTool::Instance();
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_NE(tool, nullptr);
    }
    void Frame() {
        scene->Step(1.0 / 60.0);
        scene->EndFrame();
    }
    // A frame in whose physics step the ball collides `n` times.
    void FrameWithCollisions(int n) {
        // The requests come before the step, so all `n` fall in the same frame.
        for (int i = 0; i < n; ++i) tool->StartVibrator(10, 1);
        Frame();
    }
    size_t Buzzes() const { return plugin()->Requests().size(); }

    std::unique_ptr<engine::KeyValueStore> store;
    std::unique_ptr<engine::Scene> scene;
    VibratorTool* tool = nullptr;
};

TEST_F(VibratorToolTest, CollisionsInAWindowOfTwoFramesGiveOneBuzz) {
    Launch();
    // Ten requests in frame 1 make one buzz, frame 2 is refused, and frame 3 buzzes again.
    FrameWithCollisions(10);
    ASSERT_EQ(Buzzes(), 1u);
    EXPECT_EQ(plugin()->Requests()[0].durationMs, 10);
    EXPECT_EQ(plugin()->Requests()[0].amplitude, 1);
    EXPECT_EQ(plugin()->Requests()[0].frame, 1u) << "delivered in the frame of the collisions";

    FrameWithCollisions(3);  // the window is still open: refused
    EXPECT_EQ(Buzzes(), 1u);
    FrameWithCollisions(1);  // two updates have passed: a new buzz
    EXPECT_EQ(Buzzes(), 2u);
    Frame();
    Frame();
    EXPECT_EQ(Buzzes(), 2u) << "no collision, no buzz";
}

TEST_F(VibratorToolTest, SwitchedOffIgnoresRequestsButADueBuzzStillGoesOut) {
    Launch();
    tool->StartVibrator(10, 1);
    // The request was accepted before the switch changed but has not been delivered yet.
    tool->SetVibatorState(false);
    EXPECT_EQ(store->GetInt("key_VibatorState", -5), 0);
    Frame();
    EXPECT_EQ(Buzzes(), 1u) << "switching off does not cancel a due buzz";
    // This second frame closes the window, so the refusals that follow are due to the switch and
    // not to the throttle.
    Frame();
    FrameWithCollisions(5);
    FrameWithCollisions(5);
    EXPECT_EQ(Buzzes(), 1u);
    tool->SetVibatorState(true);
    EXPECT_EQ(store->GetInt("key_VibatorState", -5), 1);
    FrameWithCollisions(1);
    EXPECT_EQ(Buzzes(), 2u);
}

TEST_F(VibratorToolTest, StoredSwitchIsOnOnlyWhenOne) {
    const struct {
        std::optional<int> stored;
        bool on;
    } cases[] = {{std::nullopt, true}, {1, true}, {0, false}, {3, false}, {-1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? std::to_string(*c.stored) : "absent");
        store->DeleteAll();
        if (c.stored) store->SetInt("key_VibatorState", *c.stored);
        // Without this, Buzzes() would still count the request made in the case before.
        plugin()->ClearRequests();
        Launch();
        EXPECT_EQ(tool->GetVibatorState(), c.on);
        FrameWithCollisions(1);
        EXPECT_EQ(Buzzes(), c.on ? 1u : 0u);
    }
}

}  // namespace EffectsTests
