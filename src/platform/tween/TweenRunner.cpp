#include "platform/tween/TweenRunner.h"

#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Tweener.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(TweenRunner);

Tweener& TweenRunner::GetTweener() const {
    return _tweener ? *_tweener : Tweener::Default();
}

TweenRunner::~TweenRunner() {
    ReleaseClock();
}

void TweenRunner::SetTweener(Tweener* tweener) {
    ReleaseClock();
    _tweener = tweener;
    if (GetGameObject()) AttachClock();
}

void TweenRunner::Awake() {
    AttachClock();
}

void TweenRunner::AttachClock() {
    Tweener& tw = GetTweener();
    if (!tw.Clock() && GetGameObject() && GetGameObject()->GetScene()) {
        _clockGiven = &GetGameObject()->GetScene()->Clock();
        _clockOwner = &tw;
        tw.SetClock(_clockGiven);
    }
}

void TweenRunner::Update() {
    GetTweener().Update();
}

// The clock dies with the scene (which tears objects down without destroy hooks, hence the
// destructor too); the tweener goes back to its manual time.
void TweenRunner::OnDestroy() {
    ReleaseClock();
}

void TweenRunner::ReleaseClock() {
    if (_clockOwner && _clockOwner->Clock() == _clockGiven) _clockOwner->SetClock(nullptr);
    _clockOwner = nullptr;
    _clockGiven = nullptr;
}

}  // namespace engine
