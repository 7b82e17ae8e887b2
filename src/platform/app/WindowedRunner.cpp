#include "platform/app/WindowedRunner.h"

#include <string_view>

#include <GL/glew.h>
#include <SDL.h>
#include <fmt/format.h>

#include <stb_image.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <thread>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "detail/render/GLProgramBinaries.h"
#include "detail/render/GLRenderBackend.h"
#include "detail/render/GLShaders.h"
#include "platform/scene/Scene.h"

namespace engine {

namespace {
SDL_GLContext TryContext(SDL_Window* w, int profile) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, profile);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    return SDL_GL_CreateContext(w);
}
}  // namespace

WindowedRunner::WindowedRunner(Scene& scene, AppOptions options) : Runner(scene, std::move(options)) {}

WindowedRunner::~WindowedRunner() {
    Quit();
    Close();
}

bool WindowedRunner::Open(std::string* error) {
    auto fail = [&](std::string msg) {
        if (error) *error = std::move(msg);
        Close();
        return false;
    };
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
    _sdlVideo = true;
    auto showsNothing = [] {
        const char* driver = SDL_GetCurrentVideoDriver();
        return driver && (std::string_view(driver) == "offscreen" || std::string_view(driver) == "dummy");
    };
    // A display that is named but could not be reached this moment (a server still starting, a
    // machine under load) gets one more try before SDL's fallback is taken for no display.
    if (const char* display = std::getenv("DISPLAY"); showsNothing() && display && *display) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return fail(std::string("SDL video: ") + SDL_GetError());
    }
    // Without a display SDL may fall back to a driver that shows nothing; a window nobody sees
    // would run forever. Such runs are what --headless is for.
    if (const char* driver = SDL_GetCurrentVideoDriver(); showsNothing())
        return fail(std::string("no display to open a window on (SDL's \"") + driver +
                    "\" video driver shows nothing); set DISPLAY or WAYLAND_DISPLAY, or run with --headless");
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth or stencil: the renderer draws every 3D view offscreen with a depth buffer of its
    // own, and the UI needs neither.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    if (_placement && !_options.sizeGiven && _placement->width > 0 && _placement->height > 0) {
        _options.width = _placement->width;
        _options.height = _placement->height;
    }
    if (_placement && _placement->fullscreen) _options.fullscreen = true;
    FitToUsableArea();
    _window = SDL_CreateWindow("Carom", _x, _y, _options.width, _options.height,
                               SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                                   (_options.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0));
    if (!_window) return fail(std::string("cannot create the window: ") + SDL_GetError());
    _windowedSize[0] = _options.width;
    _windowedSize[1] = _options.height;
    SDL_GetWindowPosition(_window, &_windowedPos[0], &_windowedPos[1]);
    RecordWindowedPlacement();
    CompileProgramsAhead();
    _context = TryContext(_window, SDL_GL_CONTEXT_PROFILE_CORE);
    if (!_context) _context = TryContext(_window, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    if (!_context) return fail(std::string("OpenGL 3.3 is not available (core or compatibility): ") + SDL_GetError());
    SDL_GL_MakeCurrent(_window, _context);
    glewExperimental = GL_TRUE;
    GLenum glew = glewInit();
    glGetError();  // glewInit on a core context leaves a harmless GL_INVALID_ENUM
    if (glew != GLEW_OK && glew != GLEW_ERROR_NO_GLX_DISPLAY)
        return fail(std::string("GLEW: ") + reinterpret_cast<const char*>(glewGetErrorString(glew)));
    GLint major = 0, minor = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    glGetIntegerv(GL_MINOR_VERSION, &minor);
    if (major * 10 + minor < 33)
        return fail("OpenGL 3.3 is required, the driver offers " + std::to_string(major) + "." + std::to_string(minor));
    if (SDL_GL_SetSwapInterval(1) != 0) Log::Info("vsync not available; frames are capped by sleeping");
    // The renderer, the scene and the first picture come after the window is mapped: until then
    // it shows a defined black, not whatever its pixels held.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    SDL_GL_SwapWindow(_window);

    std::string backendError;
    auto backend = GLRenderBackend::Create(&backendError);
    if (!backend) return fail("renderer: " + backendError);
    _renderer = std::make_unique<Renderer>(std::move(backend));
    _renderer->MakeCurrent();
    SyncDrawableSize();

    _gui = std::make_unique<ImGuiLayer>();
    std::string guiError;
    if (!_gui->InitWindowed(_window, _context, &guiError)) return fail(guiError);
    return true;
}

void WindowedRunner::CompileProgramsAhead() {
    // The built-in programs are compiled in a context that is destroyed right after, and the real
    // context loads their binaries: the driver's compiler state (under Mesa, the GLSL built-in
    // library, about 6 MB) goes with the scratch context instead of staying for the whole game.
    GLProgramBinaries::Clear();
    SDL_GLContext scratch = TryContext(_window, SDL_GL_CONTEXT_PROFILE_CORE);
    if (!scratch) scratch = TryContext(_window, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    if (!scratch) return;  // the real context reports why
    SDL_GL_MakeCurrent(_window, scratch);
    glewExperimental = GL_TRUE;
    GLenum glew = glewInit();
    glGetError();
    if (glew == GLEW_OK || glew == GLEW_ERROR_NO_GLX_DISPLAY) GLProgramBinaries::Capture(GLShaders::BuiltInPrograms);
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(scratch);
#if defined(__GLIBC__)
    // What the compiler freed is handed back before the game allocates among it.
    malloc_trim(0);
#endif
}

std::string WindowedRunner::ScreenshotPath(const std::filesystem::path& dir, std::time_t when,
                                           const std::vector<std::string>& pending) {
    std::tm local{};
    localtime_r(&when, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "carom-%Y-%m-%d_%H-%M-%S", &local);
    std::error_code ec;
    for (int n = 1;; ++n) {
        // fmt rather than `"-" + std::to_string(n)`, which GCC 12 -O3 warns about falsely (-Wrestrict).
        std::string name = n == 1 ? fmt::format("{}.png", stamp) : fmt::format("{}-{}.png", stamp, n);
        std::string path = (dir / name).string();
        if (!std::filesystem::exists(path, ec) && std::find(pending.begin(), pending.end(), path) == pending.end())
            return path;
    }
}

bool WindowedRunner::SetIcon(const std::string& pngFile) {
    if (!_window) return false;
    int w = 0, h = 0, n = 0;
    stbi_set_flip_vertically_on_load(0);
    unsigned char* px = stbi_load(pngFile.c_str(), &w, &h, &n, 4);
    if (!px) {
        Log::Warningf("window icon {} could not be read: {}", pngFile, stbi_failure_reason());
        return false;
    }
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(px, w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(_window, icon);  // SDL keeps its own copy
        SDL_FreeSurface(icon);
    }
    stbi_image_free(px);
    return icon != nullptr;
}

void WindowedRunner::Close() {
    _gui.reset();
    _renderer.reset();  // GL objects go while the context is alive
    if (_context) SDL_GL_DeleteContext(_context);
    _context = nullptr;
    if (_window) SDL_DestroyWindow(_window);
    _window = nullptr;
    if (_sdlVideo) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    _sdlVideo = false;
}

void WindowedRunner::ToggleFullscreen() {
    if (!_window) return;
    bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (!full) RecordWindowedPlacement();
    SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (full) {
        // Back to the windowed size and place; size events still on their way describe the
        // fullscreen window and are not recorded until the window has its windowed size again.
        SDL_SetWindowSize(_window, _windowedSize[0], _windowedSize[1]);
        SDL_SetWindowPosition(_window, _windowedPos[0], _windowedPos[1]);
        _leavingFullscreen = true;
    }
}

void WindowedRunner::RecordWindowedPlacement() {
    // The size and place to come back to: those of the window while it is not fullscreen.
    if (!_window || (SDL_GetWindowFlags(_window) & (SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MINIMIZED))) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(_window, &w, &h);
    if (_leavingFullscreen) {
        if (w != _windowedSize[0] || h != _windowedSize[1]) return;
        _leavingFullscreen = false;
    }
    _windowedSize[0] = w;
    _windowedSize[1] = h;
    SDL_GetWindowPosition(_window, &_windowedPos[0], &_windowedPos[1]);
}

void WindowedRunner::SyncDrawableSize() {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(_window, &w, &h);
    _renderer->SetScreenSize(w, h);
    _scene.GetInput().SetScreenSize(std::max(w, 1), std::max(h, 1));
}

void WindowedRunner::FitToUsableArea() {
    _x = _y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    if (_placement) {
        _x = _placement->x;
        _y = _placement->y;
    }
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.w <= 0 || usable.h <= 0) return;
    // Room for the title bar and frame, which the usable area does not subtract.
    const int frame = 48;
    const int maxH = std::max(usable.h - frame, 1), maxW = std::max(usable.w - 8, 1);
    // Only on request, and never over an explicit --size: tools (contact sheets, store
    // screenshots) need their exact size.
    if (_fitToDisplay && !_options.sizeGiven && (_options.width > maxW || _options.height > maxH)) {
        // Keep the requested shape (9:16 by default), as large as fits.
        double scale = std::min(static_cast<double>(maxW) / _options.width, static_cast<double>(maxH) / _options.height);
        _options.width = std::max(1, static_cast<int>(_options.width * scale));
        _options.height = std::max(1, static_cast<int>(_options.height * scale));
    }
    // A remembered position that no longer lies on the display (a monitor was unplugged) is
    // dropped for the centre.
    if (_placement && (_x < usable.x || _y < usable.y || _x + _options.width > usable.x + usable.w ||
                       _y + _options.height > usable.y + usable.h + frame))
        _x = _y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
}

WindowedRunner::Placement WindowedRunner::CurrentPlacement() const {
    Placement p;
    if (!_window) return p;
    p.fullscreen = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    p.width = _windowedSize[0];
    p.height = _windowedSize[1];
    p.x = _windowedPos[0];
    p.y = _windowedPos[1];
    return p;
}

void WindowedRunner::HandleEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT: _closeRequested = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    if (_pauseOnFocusLoss) _scene.SetPaused(true);
                    break;
                case SDL_WINDOWEVENT_MINIMIZED: _scene.SetPaused(true); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: _scene.SetPaused(false); break;
                case SDL_WINDOWEVENT_MOVED: RecordWindowedPlacement(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // Before the handlers: the events after this one are in the new size.
                    SyncDrawableSize();
                    RecordWindowedPlacement();
                    break;
                default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11 ||
                ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT)))
                ToggleFullscreen();
            if (e.key.keysym.sym == SDLK_q && (e.key.keysym.mod & KMOD_CTRL)) _closeRequested = true;
            if (e.key.keysym.sym == SDLK_F12 && !_screenshotDir.empty())
                RequestScreenshot(ScreenshotPath(_screenshotDir, std::time(nullptr), _pendingShots));
            break;
        default: break;
    }
    if (_gui) _gui->ProcessEvent(e);
    for (auto& h : _handlers) h(e);
}

void WindowedRunner::PollEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) HandleEvent(e);
}

double WindowedRunner::FrameDelta() {
    using clock = std::chrono::steady_clock;
    // The frame's length at its start: the frame may change the target rate.
    _frameLength = std::chrono::duration_cast<clock::duration>(
        std::chrono::duration<double>(1.0 / _scene.Clock().TargetFrameRate()));
    auto now = clock::now();
    double dt = _firstFrame ? 1.0 / _scene.Clock().TargetFrameRate() : std::chrono::duration<double>(now - _lastFrame).count();
    if (_firstFrame) _deadline = now;
    _firstFrame = false;
    _lastFrame = now;
    return dt;
}

void WindowedRunner::BeginUiFrame(double dt) {
    SyncDrawableSize();
    _gui->NewFrame(static_cast<float>(dt), _scene.GetInput().ScreenWidth(), _scene.GetInput().ScreenHeight());
}

bool WindowedRunner::LastFrameRun() const {
    return _options.frames > 0 && _frames >= static_cast<uint64_t>(_options.frames);
}

void WindowedRunner::AfterPicture() {
    if (LastFrameRun() && !_options.screenshot.empty()) _pendingShots.push_back(_options.screenshot);
    for (auto& path : _pendingShots)
        if (!_renderer->SaveScreenshotPng(path)) ++_shotFailures;
    _pendingShots.clear();
}

bool WindowedRunner::Present() {
    const bool hold = _holdPicture && !_heldLast;
    _holdPicture = false;
    _heldLast = hold;
    if (!hold) {
        SDL_GL_SwapWindow(_window);
        ++_picturesShown;
    }
    // Once the first screen is up, the documents nothing holds any more (a mesh's, read once to
    // build it) leave the resource cache: a later load reads the file again.
    if (_frames == TrimAfterFrames) Resources::UnloadUnusedAssets();
#if defined(__GLIBC__)
    // Start-up (documents parsed, images decoded, fonts rasterised, the driver's shaders compiled
    // for the first pictures) frees much of what it allocated, but glibc keeps freed pages of the
    // heap resident. Once the first screen is up they are handed back (about 1 MB in the menu).
    if (_frames == TrimAfterFrames) malloc_trim(0);
#endif
    // Sleep to the next deadline; after a long stall restart the schedule instead of rushing.
    _deadline += _frameLength;
    auto after = std::chrono::steady_clock::now();
    if (after < _deadline) std::this_thread::sleep_until(_deadline);
    else if (after - _deadline > _frameLength) _deadline = after;
    return !(_closeRequested || QuitRequested() || LastFrameRun());
}

int WindowedRunner::Run() {
    if (!_window) {
        Log::Error("WindowedRunner::Run: the window is not open");
        return 1;
    }
    while (StepFrame()) {
    }
    Quit();
    return _shotFailures > 0 ? 1 : 0;
}

}  // namespace engine
