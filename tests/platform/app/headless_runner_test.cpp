/*
 * Steps a scene through HeadlessRunner without a window and checks the frame count, the clock and
 * when the application quits. RunFrames reports how many frames ran, RunUntil whether its
 * condition came true within the limit, and Run takes its frame count from the options.
 */
#include <gtest/gtest.h>

#include "platform/app/HeadlessRunner.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

// Counts through pointers to the test's own variables, which must be set before the first frame
// because Update doesn't check them.
struct QuitCounter : Component {
    int* quits = nullptr;
    int* updates = nullptr;
    void Update() override { ++*updates; }
    void OnApplicationQuit() override { ++*quits; }
};

TEST(HeadlessRunnerTest, RunsFramesAtAFixedFrameTime) {
    Scene scene;
    int quits = 0, updates = 0;
    auto* c = scene.CreateObject("C")->AddComponent<QuitCounter>();
    c->quits = &quits;
    c->updates = &updates;
    {
        HeadlessRunner runner(scene);
        EXPECT_EQ(runner.RunFrames(120), 120);
        EXPECT_EQ(scene.Clock().FrameCount(), 120u);
        EXPECT_NEAR(scene.Clock().TimeExact(), 120.0 / 60.0, 1e-9);
        EXPECT_FLOAT_EQ(scene.Clock().DeltaTime(), 1.0f / 60.0f);
        EXPECT_EQ(updates, 120);
        // Ten frames after 120 meet the condition; the next call uses up its limit of 5, which
        // makes 135.
        EXPECT_TRUE(runner.RunUntil([&] { return scene.Clock().FrameCount() == 130; }, 100));
        EXPECT_FALSE(runner.RunUntil([] { return false; }, 5));
        EXPECT_EQ(scene.Clock().FrameCount(), 135u);
    }
    EXPECT_EQ(quits, 1);  // the destructor quits once
}

TEST(HeadlessRunnerTest, RunHonoursFramesAndQuitRequests) {
    Scene scene;
    AppOptions o;
    o.frames = 7;
    HeadlessRunner runner(scene, o);
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_EQ(scene.Clock().FrameCount(), 7u);

    Scene other;
    HeadlessRunner r2(other);
    other.RequestQuit();
    EXPECT_EQ(r2.RunFrames(10), 0);
}

}  // namespace
