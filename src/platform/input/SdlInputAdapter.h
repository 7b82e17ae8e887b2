#pragma once
#include <SDL2/SDL_events.h>

#include <cstdint>
#include <map>
#include <utility>

#include "platform/math/Vector2.h"

namespace engine {

class Input;

// Translates SDL events into Input calls for the windowed runner.
//   - The left mouse button is a finger (finger 0 unless a real finger is already down), moved by
//     mouse motion while held; the right and middle buttons are mouse buttons 1 and 2. Motion
//     without a button updates the pointer position.
//   - SDL_FINGERDOWN / MOTION / UP are real fingers: the first is finger 0, a second one finger 1...
//   - Mouse events SDL synthesises from touches (which == SDL_TOUCH_MOUSEID) and touches it
//     synthesises from the mouse (touchId == SDL_MOUSE_TOUCHID) are ignored, so one finger never
//     makes two touches.
//   - Focus loss cancels every touch.
// SDL mouse positions are window coordinates with y down; finger positions are 0..1 of the window.
// Both are turned into Input's screen pixels (origin bottom-left) with the screen size set on Input
// and the window size set here (the two differ on high-density displays).
class SdlInputAdapter {
public:
    explicit SdlInputAdapter(Input& input) : _input(input) {}

    // Window size in SDL window coordinates; 0 means "same as the screen size of Input".
    void SetWindowSize(int width, int height);
    // Returns true when the event was an input event this adapter used.
    bool Handle(const SDL_Event& event);

private:
    Vector2 FromWindow(float x, float y) const;
    Vector2 FromNormalized(float x, float y) const;

    Input& _input;
    int _windowWidth = 0;
    int _windowHeight = 0;
    int _mouseFinger = -1;                                // the finger the left button holds, -1 when up
    std::map<std::pair<int64_t, int64_t>, int> _fingers;  // (SDL touch device, SDL finger) -> finger id
};

}  // namespace engine
