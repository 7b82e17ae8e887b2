#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Delegate.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace engine {

class SceneObject;
class Tweener;

// How a looping tween repeats: Restart jumps back to the start value, Yoyo plays backwards on
// every second loop.
enum class ELoopType { Restart, Yoyo };

// Handle to a running tween, returned by the Tweener's Do* calls. Copies refer to the same tween;
// a handle outlives its tween (IsActive() turns false) and every call on an ended or empty handle
// does nothing. The setters return the handle so that they chain:
//   tweener.DoScale(t, Vector3::One(), 0.5f).SetEase(EEase::OutBack).OnComplete(done);
//
// Timing: a tween starts `delay` seconds of game time after it was made, takes the start value of
// its target at that moment, and then plays `duration` seconds per loop. It ends on exactly its
// end value (for an even number of Yoyo loops, exactly its start value).
class Tween {
public:
    Tween() = default;

    Tween& SetEase(EEase ease);
    // Seconds of game time before the tween starts (once, not per loop). Negative counts as 0;
    // ignored once the tween has started.
    Tween& SetDelay(float seconds);
    // Number of plays; -1 repeats until killed (and never completes); 0 counts as 1.
    Tween& SetLoops(int loops, ELoopType type = ELoopType::Restart);
    // Runs once when the tween finishes by itself or through Kill(true); not when it is killed
    // without completing or stops because its target was destroyed.
    Tween& OnComplete(Delegate<void()> callback);
    // A name for Tweener::Kill(id).
    Tween& SetId(std::string id);
    // Ties the tween to a scene object: it stops, without completing, once the object is destroyed.
    // The transform tweens are tied to their object already.
    Tween& SetTarget(SceneObject* target);

    // Stops the tween. With `complete`, first puts the target on the end value and runs the
    // completion callback.
    void Kill(bool complete = false);
    // True from creation until it completes, is killed or loses its target.
    bool IsActive() const;
    // True once the delay is over and until it ends.
    bool IsPlaying() const;
    float Duration() const;
    const std::string& Id() const;

    // Internal state shared by the handles and the Tweener.
    struct Core {
        Tweener* owner = nullptr;
        double createdAt = 0.0;
        float duration = 0.0f;
        float delay = 0.0f;
        int loops = 1;
        ELoopType loopType = ELoopType::Restart;
        EEase ease = EEase::OutQuad;
        bool active = true;
        bool started = false;
        bool hasTarget = false;
        Ref<SceneObject> target;
        const void* key = nullptr;  // what Tweener::Kill(Transform*) matches
        std::string id;
        std::function<void()> begin;       // captures the start value
        std::function<void(float)> apply;  // sets the value at an eased progress
        Delegate<void()> onComplete;
    };
    explicit Tween(std::shared_ptr<Core> core) : _core(std::move(core)) {}

private:
    std::shared_ptr<Core> _core;
};

}  // namespace engine
