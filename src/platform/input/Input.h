#pragma once
#include <array>
#include <vector>

#include "platform/input/Touch.h"
#include "platform/math/Vector2.h"
#include "platform/math/Vector3.h"

namespace engine {

// Touch and pointer state of one frame, phone-style. Owned by the scene (Scene::GetInput()).
//
// Screen space: pixels, origin at the bottom-left corner, y up (see Touch).
//
// Frame protocol (the runner's job): BeginFrame() once at the start of every frame, then the
// sources (SdlInputAdapter, ScriptedInput) feed this frame's events through the Touch* calls, then
// the scene steps and game code reads the state. Within a frame the state does not change.
//
// So that every transition is seen by a frame, a finger that goes down and up (or is cancelled)
// in the same frame is reported Began in that frame and Ended in the next; a finger id pressed
// again in the frame its previous touch ended starts its new touch in the next frame.
//
// The mouse button 0 API follows finger 0 (on a desktop the left button is finger 0, on a phone
// the first finger acts as the mouse); buttons 1 and 2 are fed separately. Independent of SDL.
class Input {
public:
    static constexpr int MouseButtonCount = 3;

    // ---- queries ----
    int TouchCount() const { return static_cast<int>(_touches.size()); }
    // Touches ordered by fingerId. An index out of range is a programmer error: it logs an error
    // and returns a Canceled touch with id -1.
    Touch GetTouch(int index) const;
    const std::vector<Touch>& Touches() const { return _touches; }

    // Button went down / is down / went up this frame. Button 0 mirrors finger 0.
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    // (x, y, 0): finger 0's position while it is down, else the last known pointer position.
    Vector3 MousePosition() const { return {_pointer.x, _pointer.y, 0.0f}; }

    // Screen size in pixels, set by the runner.
    int ScreenWidth() const { return _screenWidth; }
    int ScreenHeight() const { return _screenHeight; }
    void SetScreenSize(int width, int height);

    // ---- frame ----
    // Drops touches that ended or were cancelled last frame, turns the others Stationary with a
    // zero delta, clears the button edges, then applies events held over from last frame.
    void BeginFrame();

    // ---- feeding (sources) ----
    // A finger went down at `position`. A finger id that is already down is treated as a move.
    void TouchDown(int fingerId, Vector2 position);
    // Ignored for a finger that is not down.
    void TouchMove(int fingerId, Vector2 position);
    void TouchUp(int fingerId, Vector2 position);
    void TouchCancel(int fingerId);
    // Cancels every touch and releases every button (focus loss, app pause).
    void CancelAll();
    // The smallest finger id neither on the screen nor waiting in a held-over event.
    int FreeFingerId() const;
    bool IsFingerDown(int fingerId) const;

    void MouseButtonDown(int button);
    void MouseButtonUp(int button);
    // Pointer position without a touch (mouse hover).
    void SetPointerPosition(Vector2 position) { _pointer = position; }

    // Back to no touches and no buttons, keeping the screen size.
    void Reset();

private:
    enum class EEventKind { Down, Move, Up, Cancel };
    struct HeldEvent {
        EEventKind kind;
        int fingerId;
        Vector2 position;
    };
    struct ButtonState {
        bool held = false;
        bool down = false;
        bool up = false;
    };

    // Feeds one event; false when it has to wait for the next frame.
    bool Apply(const HeldEvent& e);
    void Feed(const HeldEvent& e);
    Touch* Find(int fingerId);
    const Touch* Find(int fingerId) const;
    bool HasHeld(int fingerId) const;
    bool ValidButton(int button) const;

    std::vector<Touch> _touches;
    std::vector<HeldEvent> _held;
    std::array<ButtonState, MouseButtonCount> _buttons{};
    Vector2 _pointer;
    int _screenWidth = 0;
    int _screenHeight = 0;
};

}  // namespace engine
