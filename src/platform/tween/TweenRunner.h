#pragma once
#include "platform/scene/Behaviour.h"

namespace engine {

class GameClock;
class Tweener;

// Updates a Tweener (Tweener::Default() unless told otherwise) in its Update hook, against the
// game clock of its scene. One per scene is enough; a second one is harmless (progress depends
// on game time, not on the number of updates).
class TweenRunner : public Behaviour {
public:
    // Null means Tweener::Default(). The scene clock moves over to the new tweener.
    void SetTweener(Tweener* tweener);
    Tweener& GetTweener() const;

    ~TweenRunner() override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    Tweener* _tweener = nullptr;
    void AttachClock();
    void ReleaseClock();
    Tweener* _clockOwner = nullptr;  // the tweener this runner gave its scene clock
    const GameClock* _clockGiven = nullptr;
};

}  // namespace engine
