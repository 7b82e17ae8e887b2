#pragma once
#include "foundation/config/ConfigBase.h"
#include "foundation/config/ConstStringData.h"

namespace Assets::Config {

// Texts by number, packaged as "Config/ConstStringData"; not loaded by the game.
class ConstStringDataConfig : public ConfigBase<ConstStringData> {};

}  // namespace Assets::Config
