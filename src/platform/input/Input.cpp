/*
 * Turns a stream of finger and button events into state that holds still for a frame. Finger
 * events go through Feed to Apply; an event that Apply refuses waits in _held, and BeginFrame
 * feeds it again one frame later. Finger 0 also drives button 0 and the pointer, at the moment its
 * event is applied rather than when it arrives. Buttons 1 and 2 change at once and are never held
 * over.
 */
#include "platform/input/Input.h"

#include <algorithm>

#include "platform/log/Log.h"

namespace engine {

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= TouchCount()) {
        Log::Errorf("Input::GetTouch({}): index out of range, {} touches; check TouchCount() first", index,
                    TouchCount());
        Touch t;
        t.fingerId = -1;
        t.phase = ETouchPhase::Canceled;
        return t;
    }
    return _touches[static_cast<size_t>(index)];
}

// Guards the index into _buttons: with a bad number the queries answer false and the button
// feeders do nothing.
bool Input::ValidButton(int button) const {
    return button >= 0 && button < MouseButtonCount;
}

bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && _buttons[button].down;
}
bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && _buttons[button].held;
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && _buttons[button].up;
}

void Input::SetScreenSize(int width, int height) {
    _screenWidth = std::max(0, width);
    _screenHeight = std::max(0, height);
}

// The order matters. Ended touches go first, because Apply refuses a Down while the finger's old
// touch is still listed, and the edges are cleared before the replay so that those set by held
// events last this frame.
void Input::BeginFrame() {
    std::erase_if(_touches, [](const Touch& t) {
        return t.phase == ETouchPhase::Ended || t.phase == ETouchPhase::Canceled;
    });
    for (Touch& t : _touches) {
        t.phase = ETouchPhase::Stationary;
        t.deltaPosition = {};
    }
    for (ButtonState& b : _buttons) b.down = b.up = false;
    // Held-over events, in their order; those that still cannot apply wait another frame.
    auto held = std::move(_held);
    // A moved-from vector has unspecified contents, and leftovers would make HasHeld queue the
    // replayed events again.
    _held.clear();
    // Down, Up, Down of one finger in frame 1 shows Began in frame 1, Ended in frame 2 and a new
    // Began in frame 3.
    for (const HeldEvent& e : held) Feed(e);
}

// The pointer goes stale once _touches gains or loses an element.
Touch* Input::Find(int fingerId) {
    auto it = std::find_if(_touches.begin(), _touches.end(),
                           [&](const Touch& t) { return t.fingerId == fingerId; });
    return it == _touches.end() ? nullptr : &*it;
}
const Touch* Input::Find(int fingerId) const {
    return const_cast<Input*>(this)->Find(fingerId);
}

bool Input::HasHeld(int fingerId) const {
    return std::any_of(_held.begin(), _held.end(),
                       [&](const HeldEvent& e) { return e.fingerId == fingerId; });
}

bool Input::IsFingerDown(int fingerId) const {
    const Touch* t = Find(fingerId);
    return t && t->phase != ETouchPhase::Ended && t->phase != ETouchPhase::Canceled;
}

// With fingers 0 and 2 listed the answer is 1. A touch that ended this frame still occupies its id
// until BeginFrame drops it.
int Input::FreeFingerId() const {
    for (int id = 0;; ++id)
        if (!Find(id) && !HasHeld(id)) return id;
}

void Input::Feed(const HeldEvent& e) {
    // A finger with events waiting keeps its order: later events wait behind them.
    if (HasHeld(e.fingerId) || !Apply(e)) _held.push_back(e);
}

bool Input::Apply(const HeldEvent& e) {
    Touch* t = Find(e.fingerId);
    bool over = t && (t->phase == ETouchPhase::Ended || t->phase == ETouchPhase::Canceled);
    switch (e.kind) {
        case EEventKind::Down: {
            // The ended touch has to stay visible for this frame, so the new one waits.
            if (over) return false;
            if (t) {
                Log::Warningf("Input: finger {} went down while already down; taken as a move", e.fingerId);
                return Apply({EEventKind::Move, e.fingerId, e.position});
            }
            Touch n;
            n.fingerId = e.fingerId;
            n.position = e.position;
            n.phase = ETouchPhase::Began;
            // Inserting before the first larger id keeps _touches sorted by finger.
            auto at = std::find_if(_touches.begin(), _touches.end(),
                                   [&](const Touch& o) { return o.fingerId > e.fingerId; });
            _touches.insert(at, n);
            if (e.fingerId == 0) {
                _buttons[0].held = _buttons[0].down = true;
                _pointer = e.position;
            }
            return true;
        }
        case EEventKind::Move:
            if (!t || over) return true;  // nothing to move: dropped
            if (t->phase == ETouchPhase::Began) {
                t->position = e.position;  // still the frame it went down: it began here
            } else if (!(e.position == t->position)) {
                // Several moves in one frame add up: 10 to 14 to 20 leaves a delta of 10.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = ETouchPhase::Moved;
            }
            if (e.fingerId == 0) _pointer = t->position;
            return true;
        case EEventKind::Up:
        case EEventKind::Cancel:
            if (!t || over) return true;
            if (t->phase == ETouchPhase::Began) return false;  // let the Began frame be seen
            if (e.kind == EEventKind::Up) {
                // The last stretch of movement counts in the delta; a Cancel carries no position,
                // so the touch stays where it was.
                t->deltaPosition += e.position - t->position;
                t->position = e.position;
                t->phase = ETouchPhase::Ended;
            } else {
                t->phase = ETouchPhase::Canceled;
            }
            if (e.fingerId == 0) {
                _buttons[0].held = false;
                _buttons[0].up = true;
                _pointer = t->position;
            }
            return true;
    }
    return true;
}

void Input::TouchDown(int fingerId, Vector2 position) {
    Feed({EEventKind::Down, fingerId, position});
}
void Input::TouchMove(int fingerId, Vector2 position) {
    Feed({EEventKind::Move, fingerId, position});
}
void Input::TouchUp(int fingerId, Vector2 position) {
    Feed({EEventKind::Up, fingerId, position});
}
void Input::TouchCancel(int fingerId) {
    Feed({EEventKind::Cancel, fingerId, {}});
}

void Input::CancelAll() {
    // Whatever was waiting for the next frame belongs to touches that are being cancelled.
    _held.clear();
    // A touch still in its Began frame gets its Cancel held over, so it shows Canceled one frame
    // later than the others.
    std::vector<int> active;
    for (const Touch& t : _touches)
        if (t.phase != ETouchPhase::Ended && t.phase != ETouchPhase::Canceled) active.push_back(t.fingerId);
    for (int id : active) TouchCancel(id);
    // Button 0 is skipped because finger 0's Cancel releases it.
    for (int b = 1; b < MouseButtonCount; ++b) MouseButtonUp(b);
}

void Input::MouseButtonDown(int button) {
    if (!ValidButton(button) || button == 0) return;  // button 0 is finger 0
    // A repeated press while held makes no second edge. Press and release in one frame leave both
    // edges set and held false.
    if (!_buttons[button].held) _buttons[button].down = true;
    _buttons[button].held = true;
}

void Input::MouseButtonUp(int button) {
    if (!ValidButton(button) || button == 0) return;
    if (_buttons[button].held) _buttons[button].up = true;
    _buttons[button].held = false;
}

// Unlike CancelAll, this drops touches and buttons without reporting a Canceled phase or an up
// edge.
void Input::Reset() {
    _touches.clear();
    _held.clear();
    _buttons = {};
    _pointer = {};
}

}  // namespace engine
