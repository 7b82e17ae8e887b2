/*
 * Drives a scene over a backend that draws nothing. The constructor builds the renderer and UI
 * layer that Runner::StepFrame works with, and the run methods loop over StepFrame until a frame
 * count, a condition or a quit request ends them.
 */
#include "platform/app/HeadlessRunner.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Scene& scene, AppOptions options) : Runner(scene, std::move(options)) {
    auto backend = std::make_unique<NullRenderBackend>();
    // Taken before the move: the renderer owns the backend afterwards, so this pointer is valid
    // only as long as the renderer.
    _backend = backend.get();
    _renderer = std::make_unique<Renderer>(std::move(backend));
    _renderer->MakeCurrent();
    _renderer->SetScreenSize(_options.width, _options.height);
    _gui = std::make_unique<ImGuiLayer>();
    std::string error;
    if (!_gui->InitHeadless(_options.width, _options.height, &error)) Log::Error(error);
}

HeadlessRunner::~HeadlessRunner() { Quit(); }

double HeadlessRunner::FrameTime() const { return 1.0 / _scene.Clock().TargetFrameRate(); }

void HeadlessRunner::BeginUiFrame(double dt) {
    // A pictureless frame draws no UI, so it needs no UI frame (the UI's Render is then a no-op).
    if (!_renderer->Pictureless()) _gui->NewFrame(static_cast<float>(dt), _options.width, _options.height);
}

int HeadlessRunner::RunFrames(int n) {
    int run = 0;
    while (run < n && !QuitRequested()) {
        StepFrame();
        ++run;
    }
    return run;
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
    // `done` is not asked before the first frame, so with maxFrames 0 the result is false even if
    // the condition already holds.
    for (int i = 0; i < maxFrames && !QuitRequested(); ++i) {
        StepFrame();
        if (done()) return true;
    }
    return false;
}

int HeadlessRunner::Run() {
    // The default of -1 takes the other branch, where only a quit request ends the loop.
    if (_options.frames > 0) RunFrames(_options.frames);
    else
        while (!QuitRequested()) StepFrame();
    int code = 0;
    if (!_options.screenshot.empty()) {
        Log::Errorf("--screenshot {}: headless runs draw no image; run without --headless", _options.screenshot);
        code = 1;
    }
    Quit();
    return code;
}

}  // namespace engine
