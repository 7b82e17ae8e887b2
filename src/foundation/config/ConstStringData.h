#pragma once
#include <cstdint>
#include <string>

#include "foundation/config/ConfigDataBase.h"
#include "foundation/config/ConfigFields.h"

namespace Assets::Config {

// A text by number.
class ConstStringData : public ConfigDataBase {
public:
    uint32_t ID = 0;
    std::string Content;

    uint32_t Key() const override { return ID; }
    // Turns the line-break markers of Content into line breaks.
    void DeserializeMember() override;

    static const ConfigFields<ConstStringData>& Fields();
};

}  // namespace Assets::Config
