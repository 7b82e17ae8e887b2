#pragma once
#include "foundation/config/ConfigBase.h"
#include "foundation/config/GameParams.h"

namespace Assets::Config {

// The game-parameter table, packaged as "Config/GameParams".
class GameParamsConfig : public ConfigBase<GameParams> {};

}  // namespace Assets::Config
