#pragma once
#include "objects/LevelObject.h"

namespace GameLogic {

// A small collectable diamond laid out on a level's diamond path (pooled).
class LevelDiamond : public LevelObject {
public:
    // Set once the diamond has gone back to its pool, so it is recycled exactly once.
    bool IsRecycle = true;
};

}  // namespace GameLogic
