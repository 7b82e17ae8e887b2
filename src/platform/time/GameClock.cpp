#include "platform/time/GameClock.h"

#include <algorithm>

namespace engine {

void GameClock::BeginFrame(double dt) {
    ++_frameCount;
    _realDeltaTime = std::max(dt, 0.0);
    if (_paused || _held) {
        _deltaTime = 0.0;
        return;
    }
    _deltaTime = std::min(_realDeltaTime, MaxDeltaTime);
    _time += _deltaTime;
}

bool GameClock::NextFixedStep() {
    // A small tolerance keeps 1/60 s frames from drifting a step late through rounding.
    if (_fixedTime + _fixedDeltaTime <= _time + 1e-9) {
        _fixedTime += _fixedDeltaTime;
        return true;
    }
    return false;
}

}  // namespace engine
