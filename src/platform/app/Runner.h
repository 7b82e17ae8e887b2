#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/app/AppOptions.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/Renderer.h"

namespace engine {

class Scene;

// What the windowed and the headless runner share: the scene, the options, the application's
// frame hooks, the renderer, the UI layer and the frame itself. One frame, in this order:
//
//   1. frame-start hooks (input advances its touch phases here);
//   2. events (windowed: SDL events, to ImGui and the event handlers; headless: none);
//   3. the UI's new frame, with the renderer's screen size;
//   4. pre-step hooks (the UI reads touch 0 and routes clicks; the audio device advances);
//   5. scene.Step(dt);
//   6. Render (cameras, passes, overlays), then the UI's Render;
//   7. what is done with the finished picture (windowed: screenshots);
//   8. scene.EndFrame() (destroys);
//   9. presenting it (windowed: buffer swap, sleep to the frame's deadline).
//
// The runners differ only in where time (FrameDelta), events and pixels come from. Every hook
// gets the same dt as scene.Step.
//
// The scene must outlive the runner. Quit() calls scene.Quit() once; each runner's destructor
// runs it if the run did not.
class Runner {
public:
    using FrameHook = std::function<void(double dt)>;

    virtual ~Runner() = default;
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    // One frame in the order above. False when no frame could run (a window that is not open) or
    // when the run is over after it (quit requested; windowed also: window closed, options.frames
    // frames run).
    bool StepFrame();
    void Quit();

    // `start` runs first in every frame, before events; `preStep` after the events and the UI's
    // new frame, right before scene.Step (dt = this frame's time).
    void AddFrameStartHook(FrameHook h) { _startHooks.push_back(std::move(h)); }
    void AddPreStepHook(FrameHook h) { _preStepHooks.push_back(std::move(h)); }

    // The frame's picture is not fit to be shown (the UI drew with stand-in fonts while the sizes
    // it asked for are built for the next frame): a window keeps showing the previous picture, at
    // most one frame in a row. Only for the current frame; headless runs show nothing anyway.
    void HoldPicture() { _holdPicture = true; }

    Renderer& GetRenderer() { return *_renderer; }
    ImGuiLayer& Gui() { return *_gui; }
    const AppOptions& Options() const { return _options; }
    uint64_t FramesRun() const { return _frames; }

protected:
    Runner(Scene& scene, AppOptions options) : _scene(scene), _options(std::move(options)) {}

    // Whether a frame can run at all (checked before anything of the frame happens).
    virtual bool CanRunFrame() const { return true; }
    // This frame's length in seconds; called once per frame, first.
    virtual double FrameDelta() = 0;
    virtual void PollEvents() {}
    // Sets the renderer's screen size and opens the UI's frame (or knows none is needed).
    virtual void BeginUiFrame(double dt) = 0;
    // After the picture and the UI are drawn, before EndFrame.
    virtual void AfterPicture() {}
    // After EndFrame. True if the run goes on.
    virtual bool Present() { return !QuitRequested(); }

    bool QuitRequested() const;

    Scene& _scene;
    AppOptions _options;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<ImGuiLayer> _gui;
    uint64_t _frames = 0;
    bool _holdPicture = false;  // this frame's; Present reads and clears it

private:
    std::vector<FrameHook> _startHooks;
    std::vector<FrameHook> _preStepHooks;
    bool _quitCalled = false;
};

}  // namespace engine
