/*
 * Implements the tween handle as a thin layer over a shared Core, which the Tweener reads when it
 * updates. Setters write the Core directly and return the handle for chaining, while Kill hands
 * the ending over to Tweener::Finish.
 */
#include "platform/tween/Tween.h"

#include <algorithm>

#include "platform/scene/SceneObject.h"
#include "platform/tween/Tweener.h"

namespace engine {

Tween& Tween::SetEase(EEase ease) {
    if (_core) _core->ease = ease;
    return *this;
}

Tween& Tween::SetDelay(float seconds) {
    // Evaluate subtracts the delay on each pass, so a change during play would make the progress
    // jump.
    if (_core && !_core->started) _core->delay = std::max(0.0f, seconds);
    return *this;
}

Tween& Tween::SetLoops(int loops, ELoopType type) {
    if (_core) {
        _core->loops = loops < 0 ? -1 : std::max(1, loops);
        _core->loopType = type;
    }
    return *this;
}

Tween& Tween::OnComplete(Delegate<void()> callback) {
    if (_core) _core->onComplete = std::move(callback);
    return *this;
}

Tween& Tween::SetId(std::string id) {
    if (_core) _core->id = std::move(id);
    return *this;
}

Tween& Tween::SetTarget(SceneObject* target) {
    if (_core) {
        // Tells a target that was destroyed later from a tween that never had one.
        _core->hasTarget = target != nullptr;
        _core->target = target;
    }
    return *this;
}

void Tween::Kill(bool complete) {
    if (!_core || !_core->active) return;
    auto keep = _core;  // the callback may drop the last other reference
    Tweener::Finish(*keep, complete);
}

bool Tween::IsActive() const {
    return _core && _core->active;
}
bool Tween::IsPlaying() const {
    return _core && _core->active && _core->started;
}
float Tween::Duration() const {
    return _core ? _core->duration : 0.0f;
}

const std::string& Tween::Id() const {
    static const std::string empty;
    return _core ? _core->id : empty;
}

}  // namespace engine
