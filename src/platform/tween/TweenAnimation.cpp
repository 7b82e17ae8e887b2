/*
 * Runs one transform tween described by scene data. Deserialize fills the public fields and
 * reports unknown names, Start calls Play when autoPlay is set, and Play picks the matching Do*
 * call of the default Tweener. The returned handle is kept in _tween, which Play consults so that
 * it does not start a second tween over an active one.
 */
#include "platform/tween/TweenAnimation.h"

#include <array>
#include <string_view>
#include <utility>

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweener.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TweenAnimation);

namespace {
constexpr std::array<std::pair<TweenAnimation::EType, std::string_view>, 5> TypeNames{{
    {TweenAnimation::EType::Move, "Move"},
    {TweenAnimation::EType::LocalMove, "LocalMove"},
    {TweenAnimation::EType::Scale, "Scale"},
    {TweenAnimation::EType::Rotate, "Rotate"},
    {TweenAnimation::EType::LocalRotate, "LocalRotate"},
}};
}  // namespace

void TweenAnimation::Deserialize(FieldReader& reader) {
    Behaviour::Deserialize(reader);
    if (reader.Has("animation")) {
        std::string name;
        reader.Field("animation", name);
        bool found = false;
        for (auto& [t, n] : TypeNames)
            if (n == name) {
                type = t;
                found = true;
            }
        // An unknown name is reported and `type` keeps the value it had.
        if (!found)
            reader.Report("animation", "expected one of Move, LocalMove, Scale, Rotate, LocalRotate, got \"" +
                                           name + "\"");
    }
    reader.Field("to", to);
    reader.Field("relative", relative);
    reader.Field("duration", duration);
    reader.Field("delay", delay);
    if (reader.Has("ease")) {
        std::string name;
        reader.Field("ease", name);
        if (auto e = ParseEase(name)) {
            ease = *e;
            // Lets Play tell an ease set in the data from an absent one, which leaves the
            // tweener's default in force.
            hasEase = true;
        } else {
            reader.Report("ease", "unknown ease \"" + name + "\"");
        }
    }
    reader.Field("loops", loops);
    if (reader.Has("loopType")) {
        std::string name;
        reader.Field("loopType", name);
        if (name == "Restart")
            loopType = ELoopType::Restart;
        else if (name == "Yoyo")
            loopType = ELoopType::Yoyo;
        else
            reader.Report("loopType", "expected Restart or Yoyo, got \"" + name + "\"");
    }
    reader.Field("autoPlay", autoPlay);
    // The value is only reported, not changed; Tweener::Make raises a negative duration to 0.
    if (duration < 0.0f) reader.Report("duration", "must not be negative");
}

void TweenAnimation::Start() {
    if (autoPlay) Play();
}

void TweenAnimation::Play() {
    // A tween still waiting out its delay counts as active too.
    if (_tween.IsActive()) return;
    Transform* t = GetTransform();
    Tweener& tw = Tweener::Default();
    switch (type) {
        case EType::Move:
            // The end value is fixed here, when Play runs. A relative `to` of (2, 0, 0) from (1,
            // 0, 0) ends at (3, 0, 0); playing again after that ends at (5, 0, 0).
            _tween = tw.DoMove(t, relative ? t->Position() + to : to, duration);
            break;
        case EType::LocalMove:
            _tween = tw.DoLocalMove(t, relative ? t->LocalPosition() + to : to, duration);
            break;
        case EType::Scale:
            _tween = tw.DoScale(t, relative ? t->LocalScale() + to : to, duration);
            break;
        case EType::Rotate:
            _tween = tw.DoRotate(t, relative ? t->EulerAngles() + to : to, duration);
            break;
        case EType::LocalRotate:
            _tween = tw.DoLocalRotate(t, relative ? t->LocalEulerAngles() + to : to, duration);
            break;
    }
    // Setting these after creation is in time, because a new tween is not evaluated before the
    // tweener's next Update.
    _tween.SetDelay(delay).SetLoops(loops, loopType);
    if (hasEase) _tween.SetEase(ease);
}

}  // namespace engine
