#include "objects/LevelDiamond.h"

#include "platform/scene/ComponentRegistry.h"

namespace GameLogic {
ENGINE_REGISTER_COMPONENT(LevelDiamond);
}
