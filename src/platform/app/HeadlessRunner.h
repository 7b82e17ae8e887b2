#pragma once
#include <functional>

#include "platform/app/AppOptions.h"
#include "platform/app/Runner.h"
#include "platform/render/NullRenderBackend.h"

namespace engine {

class Scene;

// Runs a scene without window, GPU or audio: each frame lasts exactly 1 / TargetFrameRate seconds
// of game time, there are no events, the null backend counts what would be drawn, and nothing
// sleeps, so a run is deterministic. The frame is Runner's; a pictureless renderer opens no UI
// frame.
//
// The scene must outlive the runner. Quit() (also run by the destructor, once) calls scene.Quit().
class HeadlessRunner : public Runner {
public:
    explicit HeadlessRunner(Scene& scene, AppOptions options = {});
    ~HeadlessRunner() override;

    // Runs up to `n` frames, fewer if the scene requests quit; returns the frames run.
    int RunFrames(int n);
    // Runs until `done` returns true (checked after each frame) or `maxFrames` ran; true if done.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Runs options.frames frames (or until quit is requested), then quits. Returns the exit code.
    int Run();

    double FrameTime() const;
    NullRenderBackend& Backend() { return *_backend; }

protected:
    double FrameDelta() override { return FrameTime(); }
    void BeginUiFrame(double dt) override;

private:
    NullRenderBackend* _backend;
};

}  // namespace engine
