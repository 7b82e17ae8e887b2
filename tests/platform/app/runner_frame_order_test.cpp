// Both runners run one frame function: the application's hooks, the scene's hooks, the picture and
// the end-of-frame destroys come in the same order in a window as headless.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/HeadlessRunner.h"
#include "platform/app/WindowedRunner.h"
#include "platform/scene/Scene.h"
#include "support/Xvfb.h"

using namespace engine;

namespace {

using Trace = std::vector<std::string>;

struct Recorder : Component {
    Trace* trace = nullptr;
    void Update() override { trace->push_back("Update"); }
    void LateUpdate() override { trace->push_back("LateUpdate"); }
};

// Logs its own end, which comes with the frame's destroys.
struct Doomed : Component {
    Trace* trace = nullptr;
    void OnDestroy() override { trace->push_back("OnDestroy"); }
};

// Wires the trace into a runner and a scene; in the second frame an object is destroyed from a
// start hook, so its OnDestroy marks the end of that frame.
template <class R>
void Wire(R& runner, Scene& scene, Trace& trace, std::vector<double>& hookDts) {
    scene.CreateObject("Recorder")->AddComponent<Recorder>()->trace = &trace;
    SceneObject* doomed = scene.CreateObject("Doomed");
    doomed->AddComponent<Doomed>()->trace = &trace;
    runner.AddFrameStartHook([&, doomed](double dt) {
        trace.push_back("start");
        hookDts.push_back(dt);
        if (scene.Clock().FrameCount() == 1) scene.Destroy(doomed);
    });
    runner.AddPreStepHook([&](double dt) {
        trace.push_back("preStep");
        hookDts.push_back(dt);
    });
    runner.GetRenderer().AddOverlay(Delegate<void()>([&] { trace.push_back("overlay"); }));
}

const Trace kTwoFrames = {
    "start", "preStep", "Update", "LateUpdate", "overlay",               // frame 1
    "start", "preStep", "Update", "LateUpdate", "overlay", "OnDestroy",  // frame 2
};

TEST(RunnerFrameOrderTest, HeadlessFrameRunsInTheSharedOrderWithOneDt) {
    Scene scene;
    scene.MakeActive();
    Trace trace;
    std::vector<double> dts;
    HeadlessRunner runner(scene);
    Wire(runner, scene, trace, dts);
    EXPECT_EQ(runner.RunFrames(2), 2);
    EXPECT_EQ(trace, kTwoFrames);
    EXPECT_EQ(runner.FramesRun(), 2u);
    for (double dt : dts) EXPECT_DOUBLE_EQ(dt, runner.FrameTime());
    EXPECT_FLOAT_EQ(scene.Clock().DeltaTime(), static_cast<float>(runner.FrameTime()));
}

TEST(RunnerFrameOrderTest, WindowedFrameRunsInTheSameOrder) {
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    Scene scene;
    scene.MakeActive();
    Trace trace;
    std::vector<double> dts;
    AppOptions o;
    o.width = 160;
    o.height = 284;
    o.frames = 2;
    WindowedRunner runner(scene, o);
    runner.SetPauseOnFocusLoss(false);
    std::string error;
    ASSERT_TRUE(runner.Open(&error)) << error;
    Wire(runner, scene, trace, dts);
    EXPECT_EQ(runner.Run(), 0);
    EXPECT_EQ(trace, kTwoFrames);
    EXPECT_EQ(runner.FramesRun(), 2u);
    // The start and pre-step hooks of a frame see the dt the scene steps with.
    ASSERT_EQ(dts.size(), 4u);
    EXPECT_EQ(dts[0], dts[1]);
    EXPECT_EQ(dts[2], dts[3]);
    EXPECT_FLOAT_EQ(scene.Clock().DeltaTime(), static_cast<float>(std::min(dts[3], 0.1)));
}

}  // namespace
