#pragma once
#include <cstdint>

#include "platform/core/Delegate.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace engine {

class GameClock;

// A scripted component: adds routines and delayed calls by method to Component.
class Behaviour : public Component {
public:
    using Method = Delegate<void()>;

    // Runs `r` at once up to its first wait; returns an id for StopRoutine. Routines stop when
    // this object is deactivated or destroyed. Starting one on an inactive object does nothing.
    uint64_t StartRoutine(Routine r);
    void StopRoutine(uint64_t id);
    void StopAllRoutines();

    // Calls `method` after `delay` seconds of game time (at the routines' point of the frame).
    // Delayed calls keep running while the object is inactive; they end with its destruction.
    void Invoke(Method method, float delay);
    // Cancels every pending call equal to `method`.
    void CancelInvoke(const Method& method);
    void CancelInvoke();
    bool IsInvoking(const Method& method) const;
    bool IsInvoking() const;

    // Shortcuts to the scene's clock.
    const GameClock& Clock() const;
};

}  // namespace engine
