/*
 * Feeds SDL mouse, touch and window events into one Input as finger touches, button changes and
 * pointer moves. Handle is the entry point: it turns the event's position into screen pixels
 * through one of two converters, then works out which finger id the event belongs to. Those ids
 * live between events in _mouseFinger and _fingers, from a press until its release or a focus
 * loss.
 */
#include "platform/input/SdlInputAdapter.h"

#include <SDL2/SDL_touch.h>

#include "platform/input/Input.h"

namespace engine {

// Negative sizes are stored as 0, for which FromWindow uses a factor of 1 instead of dividing by
// it.
void SdlInputAdapter::SetWindowSize(int width, int height) {
    _windowWidth = width > 0 ? width : 0;
    _windowHeight = height > 0 ? height : 0;
}

// With a 540x960 window and a 1080x1920 screen both factors are 2, so window point (270, 240)
// becomes (540, 1440). The y is subtracted from the screen height because SDL counts it downwards.
Vector2 SdlInputAdapter::FromWindow(float x, float y) const {
    float sw = static_cast<float>(_input.ScreenWidth());
    float sh = static_cast<float>(_input.ScreenHeight());
    float sx = _windowWidth > 0 ? sw / static_cast<float>(_windowWidth) : 1.0f;
    float sy = _windowHeight > 0 ? sh / static_cast<float>(_windowHeight) : 1.0f;
    return {x * sx, sh - y * sy};
}

Vector2 SdlInputAdapter::FromNormalized(float x, float y) const {
    return {x * static_cast<float>(_input.ScreenWidth()),
            (1.0f - y) * static_cast<float>(_input.ScreenHeight())};
}

bool SdlInputAdapter::Handle(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const SDL_MouseButtonEvent& b = event.button;
            if (b.which == SDL_TOUCH_MOUSEID) return false;
            Vector2 p = FromWindow(static_cast<float>(b.x), static_cast<float>(b.y));
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            if (b.button == SDL_BUTTON_LEFT) {
                // The runner may have cancelled the touch behind our back (focus loss, pause).
                if (_mouseFinger >= 0 && !_input.IsFingerDown(_mouseFinger)) _mouseFinger = -1;
                // A second press while the finger is held, or a release without one, matches
                // neither branch and changes nothing.
                if (down && _mouseFinger < 0) {
                    _mouseFinger = _input.FreeFingerId();
                    _input.TouchDown(_mouseFinger, p);
                } else if (!down && _mouseFinger >= 0) {
                    _input.TouchUp(_mouseFinger, p);
                    _mouseFinger = -1;
                }
            } else if (b.button == SDL_BUTTON_RIGHT || b.button == SDL_BUTTON_MIDDLE) {
                int button = b.button == SDL_BUTTON_RIGHT ? 1 : 2;
                if (down)
                    _input.MouseButtonDown(button);
                else
                    _input.MouseButtonUp(button);
            } else {
                return false;
            }
            return true;
        }
        case SDL_MOUSEMOTION: {
            const SDL_MouseMotionEvent& m = event.motion;
            if (m.which == SDL_TOUCH_MOUSEID) return false;
            Vector2 p = FromWindow(static_cast<float>(m.x), static_cast<float>(m.y));
            if (_mouseFinger >= 0)
                _input.TouchMove(_mouseFinger, p);
            else
                _input.SetPointerPosition(p);
            return true;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const SDL_TouchFingerEvent& f = event.tfinger;
            if (f.touchId == SDL_MOUSE_TOUCHID) return false;
            auto key = std::make_pair(static_cast<int64_t>(f.touchId), static_cast<int64_t>(f.fingerId));
            Vector2 p = FromNormalized(f.x, f.y);
            auto it = _fingers.find(key);
            if (event.type == SDL_FINGERDOWN) {
                // A repeated down for a finger Input still holds becomes a move, so it starts no
                // second touch. If Input no longer holds it, the old entry is overwritten with a
                // new id.
                if (it != _fingers.end() && _input.IsFingerDown(it->second)) {
                    _input.TouchMove(it->second, p);
                } else {
                    int id = _input.FreeFingerId();
                    _fingers[key] = id;
                    _input.TouchDown(id, p);
                }
            } else if (it != _fingers.end()) {
                if (event.type == SDL_FINGERMOTION) {
                    _input.TouchMove(it->second, p);
                } else {
                    _input.TouchUp(it->second, p);
                    _fingers.erase(it);
                }
            }
            return true;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                _input.CancelAll();
                // The stored ids must go together with the touches, or a later motion or release
                // would name a finger that is already cancelled.
                _fingers.clear();
                _mouseFinger = -1;
                return true;
            }
            if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                SetWindowSize(event.window.data1, event.window.data2);
                return true;
            }
            return false;
        default:
            return false;
    }
}

}  // namespace engine
