#pragma once
#include "foundation/config/SkinDataBase.h"

namespace Assets::Config {

// A record of the tail-skin catalogue.
class TailSkin : public SkinDataBase {
public:
    static const ConfigFields<TailSkin>& Fields() {
        static const ConfigFields<TailSkin> fields = SkinFields<TailSkin>();
        return fields;
    }
};

}  // namespace Assets::Config
