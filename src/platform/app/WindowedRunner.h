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
#include "platform/app/Runner.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Scene;

// Runs a scene in an SDL2 window with an OpenGL 3.3 core context (a compatibility context of
// 3.3 or later when the driver offers no core one). Vsync is requested, and frames are also capped
// to the clock's TargetFrameRate by sleeping to each frame's deadline, which holds where vsync
// does not (Xvfb).
//
// The frame is Runner's; here time is real time (the first frame lasts 1 / TargetFrameRate), the
// events are SDL's (quit, also Ctrl+Q; focus loss or minimise pauses the scene, regaining
// resumes; F11 and Alt+Enter toggle fullscreen; F12 saves a screenshot into the screenshot
// directory; every event goes to ImGui and then to each event handler), the screen size is the
// drawable's, the pending screenshots are written from the finished picture, and presenting is
// the buffer swap and the sleep to the deadline.
//
// The scene must outlive the runner. The destructor calls scene.Quit() once if Run did not.
class WindowedRunner : public Runner {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    WindowedRunner(Scene& scene, AppOptions options);
    ~WindowedRunner() override;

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

    SDL_Window* Window() const { return _window; }
    // Screenshots that failed to write.
    int ScreenshotFailures() const { return _shotFailures; }
    // Frames whose picture reached the window (buffer swaps); a held picture (HoldPicture) did not.
    uint64_t PicturesShown() const { return _picturesShown; }

protected:
    bool CanRunFrame() const override { return _window && _renderer; }
    double FrameDelta() override;
    void PollEvents() override;
    void BeginUiFrame(double dt) override;
    void AfterPicture() override;
    bool Present() override;

private:
    // The frame after which start-up's freed memory is handed back to the system (see Present).
    static constexpr uint64_t TrimAfterFrames = 10;
    // The last frame of a run limited to options.frames has run.
    bool LastFrameRun() const;
    void HandleEvent(const SDL_Event& e);
    void Close();
    void FitToUsableArea();
    // Links the built-in GL programs in a short-lived context and keeps their binaries for the
    // real one (GLProgramBinaries); without binary support nothing is kept.
    void CompileProgramsAhead();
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

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    bool _sdlVideo = false;
    std::vector<EventHandler> _handlers;
    std::vector<std::string> _pendingShots;
    std::string _screenshotDir;
    bool _pauseOnFocusLoss = true;
    bool _closeRequested = false;
    int _shotFailures = 0;
    std::chrono::steady_clock::time_point _lastFrame;
    std::chrono::steady_clock::time_point _deadline;
    std::chrono::steady_clock::duration _frameLength{};
    bool _firstFrame = true;
    bool _heldLast = false;  // the last frame's picture was held
    uint64_t _picturesShown = 0;
};

}  // namespace engine
