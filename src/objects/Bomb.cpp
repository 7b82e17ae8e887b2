#include "objects/Bomb.h"

#include "platform/scene/ComponentRegistry.h"

namespace GameLogic {
ENGINE_REGISTER_COMPONENT(Bomb);
}
