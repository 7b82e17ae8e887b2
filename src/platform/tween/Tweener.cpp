/*
 * Plays tweens by computing each value from elapsed game time rather than by adding up steps. The
 * Do* calls build a `begin` callback that captures the start value and an `apply` callback that
 * writes a value, and Make stores them in a Core on the `_tweens` list. Update passes a snapshot
 * of that list to Evaluate, which waits for the delay, calls `begin` once and then `apply`, and
 * ends through Finish. Finish only marks a Core inactive; Update and KillAll take the ended ones
 * off the list.
 */
#include "platform/tween/Tweener.h"

#include <cmath>
#include <exception>
#include <limits>

#include "platform/log/Log.h"
#include "platform/math/Quaternion.h"
#include "platform/scene/SceneObject.h"
#include "platform/time/GameClock.h"

namespace engine {

namespace {

// Game time is a sum of frame times; a tween due "at 0.5 s" must not miss its frame by a rounding.
constexpr double TimeEpsilon = 1e-6;

// Exactly `b` at t == 1 and exactly `a` at t == 0, whatever the rounding in between.
template <class T>
T LerpExact(const T& a, const T& b, float t) {
    // With floats a = 100000000 and b = 1, b - a rounds to -100000000 and the sum would end on 0
    // instead of 1.
    if (t == 1.0f) return b;
    return a + (b - a) * t;
}
Color LerpExact(Color a, Color b, float t) {
    if (t == 1.0f) return b;
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Exceptions stop here: one that escaped into Update would skip the remaining tweens of the pass
// and leave _inUpdate set.
void RunCallback(const Delegate<void()>& cb) {
    if (!cb) return;
    try {
        cb();
    } catch (const std::exception& e) {
        Log::Errorf("Tween completion callback threw: {}", e.what());
    } catch (...) {
        Log::Error("Tween completion callback threw an unknown exception");
    }
}

bool TargetLost(const Tween::Core& c) {
    return c.hasTarget && !c.target;
}

}  // namespace

Tweener& Tweener::Default() {
    static Tweener instance;
    return instance;
}

double Tweener::Now() const {
    return _clock ? _clock->TimeExact() : _manualTime;
}

// Moves each creation time by the difference between the clocks, so that elapsed time does not
// jump. A tween made at 2 and now at 3 has run 1 second; if the new clock reads 10, its creation
// time becomes 9. The old clock must still be alive here, since the first Now() reads it. With a
// null clock the manual time carries on from the old reading.
void Tweener::SetClock(const GameClock* clock) {
    double before = Now();
    _clock = clock;
    if (!_clock) _manualTime = before;
    double shift = Now() - before;
    for (auto& c : _tweens) c->createdAt += shift;
}

// While a clock is set, `seconds` has no effect and this is a plain Update.
void Tweener::Advance(double seconds) {
    if (!_clock) _manualTime += seconds;
    Update();
}

void Tweener::Finish(Tween::Core& c, bool applyEnd) {
    if (!c.active) return;
    // Cleared before any callback runs, so a callback that kills this same tween returns at the
    // check above instead of finishing it twice.
    c.active = false;
    if (!applyEnd) return;
    if (TargetLost(c)) return;
    // A completing Kill during the delay gets here before `begin` has run; `apply` needs the
    // captured start value.
    if (!c.started) {
        c.started = true;
        if (c.begin) c.begin();
    }
    // Even Yoyo plays come back to the start; everything else ends on the end value.
    bool backAtStart = c.loopType == ELoopType::Yoyo && c.loops > 0 && c.loops % 2 == 0;
    // Two Yoyo loops end at progress 0, three at 1. Endless tweens (-1) fail the loops > 0 test,
    // so a completing Kill puts them on the end value. The value is set before the callback, which
    // therefore sees the final state.
    if (c.apply) c.apply(EvaluateEase(c.ease, backAtStart ? 0.0f : 1.0f));
    RunCallback(c.onComplete);
}

// Example: created at 10, delay 0.5, duration 2, three Yoyo loops. At 13, t is 2.5 of a total of
// 6, which is loop 1 (the second) at fraction 0.25, played backwards as 0.75.
void Tweener::Evaluate(Tween::Core& c, double now) {
    if (!c.active) return;
    // Checked before `begin` and `apply`, because those of the transform tweens use a raw
    // Transform pointer.
    if (TargetLost(c)) {
        c.active = false;
        return;
    }
    double t = now - c.createdAt - c.delay;
    if (t < -TimeEpsilon) return;
    if (!c.started) {
        c.started = true;
        if (c.begin) c.begin();
    }
    double total = c.loops < 0 ? std::numeric_limits<double>::infinity() : double(c.duration) * c.loops;
    // Zero length is handled before the divisions below. A frame that jumps past the end goes
    // straight to Finish.
    if (c.duration <= 0.0f || t >= total - TimeEpsilon) {
        if (c.duration <= 0.0f && c.loops < 0) return;  // an endless zero-length tween stays put
        Finish(c, true);
        return;
    }
    // The tolerance above lets a tiny negative t through; floor would make that loop -1 with a
    // fraction near 1 and show the end value at the start.
    t = std::max(0.0, t);
    double loop = std::floor(t / c.duration);
    double frac = (t - loop * c.duration) / c.duration;
    // Reversing the progress before easing makes the way back retrace the same curve.
    if (c.loopType == ELoopType::Yoyo && std::fmod(loop, 2.0) == 1.0) frac = 1.0 - frac;
    if (c.apply) c.apply(EvaluateEase(c.ease, static_cast<float>(frac)));
}

void Tweener::Update() {
    if (_tweens.empty()) return;
    // Read once, so the whole pass uses one time even if a callback moves the clock.
    double now = Now();
    // A snapshot: tweens made by callbacks during this pass start with the next one. Into a kept
    // buffer, unless a callback updates the tweener again while this pass holds it.
    std::vector<std::shared_ptr<Tween::Core>> nested;
    std::vector<std::shared_ptr<Tween::Core>>& snapshot = _inUpdate ? nested : _snapshot;
    const bool outer = !_inUpdate;
    _inUpdate = true;
    snapshot.assign(_tweens.begin(), _tweens.end());
    for (auto& c : snapshot) Evaluate(*c, now);
    // Drops the extra references but keeps the buffer's capacity; otherwise ended tweens and their
    // captured callbacks would live on until the next pass.
    snapshot.clear();
    // Only the outer pass clears the flag. If a nested one did, a further nested call would
    // overwrite the _snapshot still being walked.
    if (outer) _inUpdate = false;
    std::erase_if(_tweens, [](const std::shared_ptr<Tween::Core>& c) { return !c->active; });
}

Tween Tweener::Make(float duration, std::function<void()> begin, std::function<void(float)> apply) {
    auto c = std::make_shared<Tween::Core>();
    c->owner = this;
    c->createdAt = Now();
    // Negative, infinite and NaN durations become 0; such a tween completes on the first Update
    // after its delay unless it is endless.
    c->duration = std::isfinite(duration) ? std::max(0.0f, duration) : 0.0f;
    c->ease = _defaultEase;
    c->begin = std::move(begin);
    c->apply = std::move(apply);
    _tweens.push_back(c);
    return Tween(std::move(c));
}

// The target tie makes the tween stop once the object is gone. The key is what Kill(Transform*)
// and IsTweening look for; back() is the new tween because Make has just appended it.
Tween Tweener::MakeOnTransform(Transform* t, float duration, std::function<void()> begin,
                               std::function<void(float)> apply) {
    Tween tween = Make(duration, std::move(begin), std::move(apply));
    tween.SetTarget(t->GetGameObject());
    _tweens.back()->key = t;
    return tween;
}

// Returns from the calling Do* function with an empty handle, on which chained setters do nothing.
#define ENGINE_TWEEN_REQUIRE(cond, what)                                       \
    if (!(cond)) {                                                             \
        Log::Errorf("Tweener::{}: {} is null; no tween made", __func__, what); \
        return Tween();                                                        \
    }

Tween Tweener::DoMove(Transform* t, Vector3 to, float duration) {
    ENGINE_TWEEN_REQUIRE(t, "the transform");
    // Shared by both callbacks: `begin` writes the start value once the delay is over and `apply`
    // reads it on later calls.
    auto from = std::make_shared<Vector3>();
    return MakeOnTransform(
        t, duration, [t, from] { *from = t->Position(); },
        [t, from, to](float e) { t->SetPosition(LerpExact(*from, to, e)); });
}

Tween Tweener::DoLocalMove(Transform* t, Vector3 to, float duration) {
    ENGINE_TWEEN_REQUIRE(t, "the transform");
    auto from = std::make_shared<Vector3>();
    return MakeOnTransform(
        t, duration, [t, from] { *from = t->LocalPosition(); },
        [t, from, to](float e) { t->SetLocalPosition(LerpExact(*from, to, e)); });
}

Tween Tweener::DoMoveZ(Transform* t, float to, float duration) {
    ENGINE_TWEEN_REQUIRE(t, "the transform");
    auto from = std::make_shared<float>();
    return MakeOnTransform(
        t, duration, [t, from] { *from = t->Position().z; },
        [t, from, to](float e) {
            // Reads the position afresh each time, so x and y changes made elsewhere during the
            // tween survive.
            Vector3 p = t->Position();
            p.z = LerpExact(*from, to, e);
            t->SetPosition(p);
        });
}

Tween Tweener::DoScale(Transform* t, Vector3 to, float duration) {
    ENGINE_TWEEN_REQUIRE(t, "the transform");
    auto from = std::make_shared<Vector3>();
    return MakeOnTransform(
        t, duration, [t, from] { *from = t->LocalScale(); },
        [t, from, to](float e) { t->SetLocalScale(LerpExact(*from, to, e)); });
}

Tween Tweener::DoPunchScale(Transform* t, Vector3 punch, float duration, int vibrato, float elasticity) {
    ENGINE_TWEEN_REQUIRE(t, "the transform");
    auto from = std::make_shared<Vector3>();
    float swings = static_cast<float>(std::max(1, vibrato));
    float back = Mathf::Clamp01(elasticity);
    Tween tween = MakeOnTransform(
        t, duration, [t, from] { *from = t->LocalScale(); },
        [t, from, punch, swings, back](float e) {
            // Half-waves of a sine under a linearly shrinking envelope; swings to the other side
            // of the start are scaled by the elasticity. Zero at both ends.
            float wave = std::sin(Mathf::PI * swings * e);
            if (wave < 0.0f) wave *= back;
            float amount = wave * (1.0f - e);
            t->SetLocalScale(e >= 1.0f ? *from : *from + punch * amount);
        });
    // Replaces the default ease, which would space the swings unevenly.
    tween.SetEase(EEase::Linear);
    return tween;
}

Tween Tweener::DoRotate(Transform* t, Vector3 eulerTo, float duration) {
    ENGINE_TWEEN_REQUIRE(t, "the transform");
    auto from = std::make_shared<Quaternion>();
    // Converted once; at e == 1 the tween sets this quaternion itself instead of a Slerp result.
    Quaternion to = Quaternion::Euler(eulerTo);
    return MakeOnTransform(
        t, duration, [t, from] { *from = t->Rotation(); },
        [t, from, to](float e) { t->SetRotation(e == 1.0f ? to : Quaternion::Slerp(*from, to, e)); });
}

Tween Tweener::DoLocalRotate(Transform* t, Vector3 eulerTo, float duration) {
    ENGINE_TWEEN_REQUIRE(t, "the transform");
    auto from = std::make_shared<Quaternion>();
    Quaternion to = Quaternion::Euler(eulerTo);
    return MakeOnTransform(
        t, duration, [t, from] { *from = t->LocalRotation(); },
        [t, from, to](float e) { t->SetLocalRotation(e == 1.0f ? to : Quaternion::Slerp(*from, to, e)); });
}

// Has no target or key of its own: if the delegates use a scene object, SetTarget must tie the
// tween to it, and Kill(Transform*) does not find it.
Tween Tweener::DoFloat(Delegate<float()> getter, Delegate<void(float)> setter, float to, float duration) {
    ENGINE_TWEEN_REQUIRE(getter && setter, "the getter or the setter");
    auto from = std::make_shared<float>();
    return Make(
        duration, [getter, from] { *from = getter(); },
        [setter, from, to](float e) { setter(LerpExact(*from, to, e)); });
}

Tween Tweener::DoColor(Delegate<Color()> getter, Delegate<void(Color)> setter, Color to, float duration) {
    ENGINE_TWEEN_REQUIRE(getter && setter, "the getter or the setter");
    auto from = std::make_shared<Color>();
    return Make(
        duration, [getter, from] { *from = getter(); },
        [setter, from, to](float e) { setter(LerpExact(*from, to, e)); });
}

Tween Tweener::DoVector3(Delegate<Vector3()> getter, Delegate<void(Vector3)> setter, Vector3 to,
                         float duration) {
    ENGINE_TWEEN_REQUIRE(getter && setter, "the getter or the setter");
    auto from = std::make_shared<Vector3>();
    return Make(
        duration, [getter, from] { *from = getter(); },
        [setter, from, to](float e) { setter(LerpExact(*from, to, e)); });
}

#undef ENGINE_TWEEN_REQUIRE

int Tweener::Kill(const Transform* target, bool complete) {
    int n = 0;
    // Walks a copy, because completion callbacks may add tweens to _tweens or run an Update that
    // erases from it.
    auto snapshot = _tweens;
    for (auto& c : snapshot)
        if (c->active && target && c->key == target && !TargetLost(*c)) {
            Finish(*c, complete);
            ++n;
        }
    return n;
}

// Ids need not be unique: every active tween with this id is ended and counted.
int Tweener::Kill(std::string_view id, bool complete) {
    int n = 0;
    auto snapshot = _tweens;
    for (auto& c : snapshot)
        if (c->active && c->id == id) {
            Finish(*c, complete);
            ++n;
        }
    return n;
}

int Tweener::KillAll(bool complete) {
    int n = 0;
    auto snapshot = _tweens;
    for (auto& c : snapshot)
        if (c->active) {
            Finish(*c, complete);
            ++n;
        }
    // Completion callbacks may have started new tweens; keep those.
    std::erase_if(_tweens, [](const std::shared_ptr<Tween::Core>& c) { return !c->active; });
    return n;
}

// Also true during a tween's delay.
bool Tweener::IsTweening(const Transform* target) const {
    for (auto& c : _tweens)
        if (c->active && c->key == target && !TargetLost(*c)) return true;
    return false;
}

// Leaves out tweens whose target is gone, even though they stay marked active until the next
// Update.
int Tweener::ActiveCount() const {
    int n = 0;
    for (auto& c : _tweens)
        if (c->active && !TargetLost(*c)) ++n;
    return n;
}

}  // namespace engine
