#pragma once
#include <vector>

#include "level/LevelID.h"
#include "platform/core/Object.h"
#include "platform/scene/SceneObject.h"

namespace GameLogic::Config {

// The description of a packaged level: which source level it is and where its diamonds may lie.
struct LevelData {
    LevelID ID;
    // Each path's children mark diamond positions.
    std::vector<engine::Ref<engine::SceneObject>> DiamondPath;
};

}  // namespace GameLogic::Config
