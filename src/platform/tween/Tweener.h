#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/math/Color.h"
#include "platform/math/Vector3.h"
#include "platform/tween/Tween.h"

namespace engine {

class GameClock;
class Transform;

// Runs tweens against game time. Game code uses the process-wide Tweener::Default(), which a
// TweenRunner in the scene updates once per frame; tests may make their own.
//
// Time: with a clock set (SetClock; the TweenRunner sets its scene's clock) a tween's progress is
// the clock's game time now minus its creation time, so it does not matter whether a tween is made
// before or after the runner's Update in a frame, and nothing moves while the clock is paused.
// Without a clock, time is what Advance() has added up.
//
// Main thread only. Callbacks may start and kill tweens, including their own.
class Tweener {
public:
    Tweener() = default;
    Tweener(const Tweener&) = delete;
    Tweener& operator=(const Tweener&) = delete;

    static Tweener& Default();

    // Ease of new tweens; OutQuad unless configured.
    EEase DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(EEase ease) { _defaultEase = ease; }

    // The clock to read game time from (null: the manual time of Advance). Running tweens keep
    // their progress across a change.
    void SetClock(const GameClock* clock);
    const GameClock* Clock() const { return _clock; }
    // Game time, seconds.
    double Now() const;

    // Moves every tween to the current time; the runner calls this once per frame.
    void Update();
    // Without a clock: adds `seconds` to the manual time, then updates.
    void Advance(double seconds);

    // ---- transform tweens (tied to the transform's object) ----
    Tween DoMove(Transform* t, Vector3 to, float duration);       // world position
    Tween DoLocalMove(Transform* t, Vector3 to, float duration);  // local position
    // World z only; x and y are left as they are every frame (others may move them).
    Tween DoMoveZ(Transform* t, float to, float duration);
    Tween DoScale(Transform* t, Vector3 to, float duration);  // local scale
    Tween DoScale(Transform* t, float to, float duration) {
        return DoScale(t, Vector3{to, to, to}, duration);
    }
    // Shakes the local scale around its start value and comes back to it exactly: `punch` is the
    // largest offset, `vibrato` the number of swings, `elasticity` 0..1 how far a swing goes to
    // the other side of the start (0: never below it).
    Tween DoPunchScale(Transform* t, Vector3 punch, float duration, int vibrato = 10,
                       float elasticity = 1.0f);
    // World rotation to Euler angles (degrees), along the shortest way.
    Tween DoRotate(Transform* t, Vector3 eulerTo, float duration);
    Tween DoLocalRotate(Transform* t, Vector3 eulerTo, float duration);

    // ---- value tweens (scroll positions, colours, anything with a getter and a setter) ----
    // Use Tween::SetTarget to stop them with a scene object.
    Tween DoFloat(Delegate<float()> getter, Delegate<void(float)> setter, float to, float duration);
    Tween DoColor(Delegate<Color()> getter, Delegate<void(Color)> setter, Color to, float duration);
    Tween DoVector3(Delegate<Vector3()> getter, Delegate<void(Vector3)> setter, Vector3 to, float duration);

    // Kill every tween of a transform / with an id / all; returns how many were active.
    int Kill(const Transform* target, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int KillAll(bool complete = false);
    bool IsTweening(const Transform* target) const;
    // Active tweens (including those waiting for their delay).
    int ActiveCount() const;

private:
    Tween Make(float duration, std::function<void()> begin, std::function<void(float)> apply);
    Tween MakeOnTransform(Transform* t, float duration, std::function<void()> begin,
                          std::function<void(float)> apply);
    static void Evaluate(Tween::Core& c, double now);
    friend class Tween;
    static void Finish(Tween::Core& c, bool applyEnd);

    std::vector<std::shared_ptr<Tween::Core>> _tweens;
    std::vector<std::shared_ptr<Tween::Core>> _snapshot;  // Update's, kept
    bool _inUpdate = false;
    const GameClock* _clock = nullptr;
    double _manualTime = 0.0;
    EEase _defaultEase = EEase::OutQuad;
};

}  // namespace engine
