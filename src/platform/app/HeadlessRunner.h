#pragma once
#include <functional>
#include <vector>
#include <functional>
#include <memory>

#include "platform/app/AppOptions.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/NullRenderBackend.h"
#include "platform/render/Renderer.h"

namespace engine {

class Scene;

// Runs a scene without window, GPU or audio: each frame lasts exactly 1 / TargetFrameRate seconds
// of game time, the null backend counts what would be drawn, and nothing sleeps, so a run is
// deterministic. Frame: UI NewFrame, scene.Step(dt), Render (overlays included), UI Render,
// scene.EndFrame().
//
// The scene must outlive the runner. Quit() (also run by the destructor, once) calls scene.Quit().
class HeadlessRunner {
public:
    explicit HeadlessRunner(Scene& scene, AppOptions options = {});
    ~HeadlessRunner();
    HeadlessRunner(const HeadlessRunner&) = delete;
    HeadlessRunner& operator=(const HeadlessRunner&) = delete;

    void StepFrame();
    // Runs up to `n` frames, fewer if the scene requests quit; returns the frames run.
    int RunFrames(int n);
    // Runs until `done` returns true (checked after each frame) or `maxFrames` ran; true if done.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);
    // Runs options.frames frames (or until quit is requested), then quits. Returns the exit code.
    int Run();
    void Quit();

    // Frame hooks of the application: `start` runs first in every frame (before events are
    // polled: input advances its touch phases here), `preStep` after events and the UI's new
    // frame, right before scene.Step (dt = this frame's time).
    using FrameHook = std::function<void(double dt)>;
    void AddFrameStartHook(FrameHook h) { _startHooks.push_back(std::move(h)); }
    void AddPreStepHook(FrameHook h) { _preStepHooks.push_back(std::move(h)); }

    double FrameTime() const;
    Renderer& GetRenderer() { return *_renderer; }
    NullRenderBackend& Backend() { return *_backend; }
    ImGuiLayer& Gui() { return _gui; }
    const AppOptions& Options() const { return _options; }

private:
    Scene& _scene;
    AppOptions _options;
    std::vector<FrameHook> _startHooks;
    std::vector<FrameHook> _preStepHooks;
    NullRenderBackend* _backend;
    std::unique_ptr<Renderer> _renderer;
    ImGuiLayer _gui;
    bool _quit = false;
};

}  // namespace engine
