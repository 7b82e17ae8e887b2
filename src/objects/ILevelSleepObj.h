#pragma once

namespace GameLogic {

// An object that sleeps until its level starts playing.
class ILevelSleepObj {
public:
    virtual ~ILevelSleepObj() = default;
    virtual void WakeUp() = 0;
};

}  // namespace GameLogic
