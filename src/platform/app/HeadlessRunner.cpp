#include "platform/app/HeadlessRunner.h"

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Scene& scene, AppOptions options) : _scene(scene), _options(std::move(options)) {
    auto backend = std::make_unique<NullRenderBackend>();
    _backend = backend.get();
    _renderer = std::make_unique<Renderer>(std::move(backend));
    _renderer->MakeCurrent();
    _renderer->SetScreenSize(_options.width, _options.height);
    std::string error;
    if (!_gui.InitHeadless(_options.width, _options.height, &error)) Log::Error(error);
}

HeadlessRunner::~HeadlessRunner() { Quit(); }

double HeadlessRunner::FrameTime() const { return 1.0 / _scene.Clock().TargetFrameRate(); }

void HeadlessRunner::StepFrame() {
    double dt = FrameTime();
    for (auto& h : _startHooks) h(dt);
    // A pictureless frame draws no UI, so it needs no UI frame (Render below is then a no-op).
    if (!_renderer->Pictureless()) _gui.NewFrame(static_cast<float>(dt), _options.width, _options.height);
    for (auto& h : _preStepHooks) h(dt);
    _scene.Step(dt);
    _renderer->Render(_scene);
    _gui.Render();
    _scene.EndFrame();
}

int HeadlessRunner::RunFrames(int n) {
    int run = 0;
    while (run < n && !_scene.QuitRequested()) {
        StepFrame();
        ++run;
    }
    return run;
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames && !_scene.QuitRequested(); ++i) {
        StepFrame();
        if (done()) return true;
    }
    return false;
}

int HeadlessRunner::Run() {
    if (_options.frames > 0) RunFrames(_options.frames);
    else
        while (!_scene.QuitRequested()) StepFrame();
    int code = 0;
    if (!_options.screenshot.empty()) {
        Log::Errorf("--screenshot {}: headless runs draw no image; run without --headless", _options.screenshot);
        code = 1;
    }
    Quit();
    return code;
}

void HeadlessRunner::Quit() {
    if (_quit) return;
    _quit = true;
    _scene.Quit();
}

}  // namespace engine
