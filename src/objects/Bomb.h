#pragma once
#include "objects/LevelObject.h"

namespace GameLogic {

// A bomb of the arena. Its blast and chain reaction come with the field props.
class Bomb : public LevelObject {};

}  // namespace GameLogic
