#pragma once
#include "foundation/config/TailSkin.h"
#include "foundation/config/ConfigBase.h"

namespace Assets::Config {

// The tail-skin catalogue, packaged as "Config/TailSkin".
class TailSkinConfig : public ConfigBase<TailSkin> {};

}  // namespace Assets::Config
