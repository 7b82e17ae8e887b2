#pragma once
#include <string>

#include "platform/math/Vector3.h"
#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

namespace engine {

// A movement animation configured in scene data: tweens its own object's position, rotation or
// scale, with the Tweener::Default() service (a TweenRunner must be in the scene). Plays at Start
// when `autoPlay` is set. Game code stops it with Kill (the object then stays where it is).
//
// Prefab fields: "animation" ("Move", "LocalMove", "Scale", "Rotate", "LocalRotate"), "to" ([x, y, z];
// Euler degrees for the rotations), "relative" (to is an offset from the start value), "duration"
// (seconds), "delay" (seconds), "ease" (an EEase name; the tweener's default when absent),
// "loops" (-1 endless), "loopType" ("Restart" or "Yoyo"), "autoPlay".
class TweenAnimation : public Behaviour {
public:
    enum class EType { Move, LocalMove, Scale, Rotate, LocalRotate };

    EType type = EType::LocalMove;
    Vector3 to;
    bool relative = false;
    float duration = 1.0f;
    float delay = 0.0f;
    bool hasEase = false;
    EEase ease = EEase::OutQuad;
    int loops = 1;
    ELoopType loopType = ELoopType::Restart;
    bool autoPlay = true;

    void Deserialize(FieldReader& reader) override;
    void Start() override;

    // Starts the animation from where the object is now; a running one is left alone.
    void Play();
    void Kill(bool complete = false) { _tween.Kill(complete); }
    bool HasRunningTween() const { return _tween.IsActive(); }
    Tween GetTween() const { return _tween; }

private:
    Tween _tween;
};

}  // namespace engine
