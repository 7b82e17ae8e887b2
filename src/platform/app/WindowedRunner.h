#pragma once
#include <chrono>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/AppOptions.h"
#include "platform/render/ImGuiLayer.h"
#include "platform/render/Renderer.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Scene;

// Runs a scene in an SDL2 window with an OpenGL 3.3 core context (a compatibility context of
// 3.3 or later when the driver offers no core one). Vsync is requested, and frames are also capped
// to the clock's TargetFrameRate by sleeping to each frame's deadline, which holds where vsync
// does not (Xvfb).
//
// Frame: poll events (quit, also Ctrl+Q; focus loss or minimise pauses the scene, regaining
// resumes; F11 and Alt+Enter toggle fullscreen; F12 saves a screenshot into the screenshot directory; every event goes to
// ImGui and then to each event handler), UI NewFrame, scene.Step(real dt), Render, UI Render,
// pending screenshots, scene.EndFrame(), buffer swap, sleep to the deadline.
//
// The scene must outlive the runner. The destructor calls scene.Quit() once if Run did not.
class WindowedRunner {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    WindowedRunner(Scene& scene, AppOptions options);
    ~WindowedRunner();
    WindowedRunner(const WindowedRunner&) = delete;
    WindowedRunner& operator=(const WindowedRunner&) = delete;

    // Where the window was (size and position in the windowed state) and whether it was
    // fullscreen: what a game stores at quit and hands back to the next start.
    struct Placement {
        int x = 0, y = 0, width = 0, height = 0;
        bool fullscreen = false;
    };
    // Before Open: start where `p` says (options' size unless --size was given; a position off
    // the display is dropped for the centre).
    void SetPlacement(const Placement& p) { _placement = p; }
    // Before Open: a window larger than the display's usable area shrinks to fit, keeping its
    // shape (unless the size was given on the command line).
    void SetFitToDisplay(bool fit) { _fitToDisplay = fit; }
    Placement CurrentPlacement() const;

    // Creates the window, context, renderer and UI. False with a one-line `error` on failure.
    bool Open(std::string* error);

    // Runs until quit (window closed, scene.RequestQuit()) or options.frames frames; writes
    // options.screenshot after the last frame; calls scene.Quit(). Returns the exit code.
    int Run();
    // One frame; false once quit was asked for.
    bool StepFrame();
    void Quit();

    // Frame hooks of the application: `start` runs first in every frame (before events are
    // polled: input advances its touch phases here), `preStep` after events and the UI's new
    // frame, right before scene.Step (dt = this frame's time).
    using FrameHook = std::function<void(double dt)>;
    void AddFrameStartHook(FrameHook h) { _startHooks.push_back(std::move(h)); }
    void AddPreStepHook(FrameHook h) { _preStepHooks.push_back(std::move(h)); }

    void AddEventHandler(EventHandler h) { _handlers.push_back(std::move(h)); }
    // Where F12 writes "carom-YYYY-MM-DD_HH-MM-SS.png" (local time; "-2", "-3"... when that name is
    // taken or already pending, so no screenshot overwrites another); empty: F12 does nothing.
    void SetScreenshotDirectory(std::string dir) { _screenshotDir = std::move(dir); }
    // The F12 name for a screenshot taken at `when` in `dir`, given the paths not yet written.
    static std::string ScreenshotPath(const std::filesystem::path& dir, std::time_t when,
                                      const std::vector<std::string>& pending);
    // The window manager's icon for the open window, from an RGBA PNG. False (logged) if unreadable.
    bool SetIcon(const std::string& pngFile);
    // Writes a PNG of the next frame (before its buffer swap).
    void RequestScreenshot(std::string path) { _pendingShots.push_back(std::move(path)); }
    // Focus loss pauses the scene by default; GUI tests under a bare X server may turn it off.
    void SetPauseOnFocusLoss(bool v) { _pauseOnFocusLoss = v; }
    void ToggleFullscreen();

    Renderer& GetRenderer() { return *_renderer; }
    ImGuiLayer& Gui() { return *_gui; }
    SDL_Window* Window() const { return _window; }
    const AppOptions& Options() const { return _options; }
    uint64_t FramesRun() const { return _frames; }
    // Screenshots that failed to write.
    int ScreenshotFailures() const { return _shotFailures; }

private:
    void PollEvents();
    void HandleEvent(const SDL_Event& e);
    void Close();
    void FitToUsableArea();
    void RecordWindowedPlacement();
    // The drawable's size in pixels (larger than the window's size in points on a high-density
    // display) to the renderer, Screen and the scene's Input: the pixels a camera renders and
    // casts rays in. Pointer events arrive in window points; SdlInputAdapter scales them.
    void SyncDrawableSize();

    std::optional<Placement> _placement;
    int _x = 0, _y = 0;                // where the window is created
    int _windowedSize[2] = {0, 0};     // last windowed size and position
    int _windowedPos[2] = {0, 0};
    bool _leavingFullscreen = false;
    bool _fitToDisplay = false;  // left fullscreen, the windowed size not yet back

    Scene& _scene;
    AppOptions _options;
    std::vector<FrameHook> _startHooks;
    std::vector<FrameHook> _preStepHooks;
    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _sdlVideo = false;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<ImGuiLayer> _gui;
    std::vector<EventHandler> _handlers;
    std::vector<std::string> _pendingShots;
    std::string _screenshotDir;
    bool _pauseOnFocusLoss = true;
    bool _closeRequested = false;
    bool _quitCalled = false;
    uint64_t _frames = 0;
    int _shotFailures = 0;
    std::chrono::steady_clock::time_point _lastFrame;
    std::chrono::steady_clock::time_point _deadline;
    bool _firstFrame = true;
};

}  // namespace engine
