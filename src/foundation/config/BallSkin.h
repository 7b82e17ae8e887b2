#pragma once
#include "foundation/config/SkinDataBase.h"

namespace Assets::Config {

// A record of the ball-skin catalogue.
class BallSkin : public SkinDataBase {
public:
    static const ConfigFields<BallSkin>& Fields() {
        static const ConfigFields<BallSkin> fields = SkinFields<BallSkin>();
        return fields;
    }
};

}  // namespace Assets::Config
