#pragma once
#include "foundation/config/BallSkin.h"
#include "foundation/config/ConfigBase.h"

namespace Assets::Config {

// The ball-skin catalogue, packaged as "Config/BallSkin".
class BallSkinConfig : public ConfigBase<BallSkin> {};

}  // namespace Assets::Config
