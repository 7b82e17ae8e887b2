#pragma once
#include "level/LevelID.h"

namespace GameLogic {

// Maps the player's level to the packaged source level that is shown for it.
class ILevelIDHandler {
public:
    virtual ~ILevelIDHandler() = default;
    virtual void Initialize() = 0;
    virtual LevelID GetLvSourceID(LevelID id) = 0;
    virtual void SaveLastLvSourceID(LevelID id) = 0;
    virtual void SkipLv(LevelID id) = 0;
};

}  // namespace GameLogic
