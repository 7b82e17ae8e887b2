/*
 * Runs the frame sequence the runners share, calling the virtual steps each of them fills in, and
 * passes the quit on to the scene once.
 */
#include "platform/app/Runner.h"

#include "platform/scene/Scene.h"

namespace engine {

bool Runner::StepFrame() {
    if (!CanRunFrame()) return false;
    double dt = FrameDelta();
    for (auto& hook : _startHooks) hook(dt);
    PollEvents();
    BeginUiFrame(dt);
    for (auto& hook : _preStepHooks) hook(dt);
    _scene.Step(dt);
    _renderer->Render(_scene);
    _gui->Render();
    // Counted before AfterPicture and Present, so both see a count that includes this frame.
    ++_frames;
    AfterPicture();
    _scene.EndFrame();
    return Present();
}

void Runner::Quit() {
    if (_quitCalled) return;
    _quitCalled = true;
    _scene.Quit();
}

bool Runner::QuitRequested() const { return _scene.QuitRequested(); }

}  // namespace engine
