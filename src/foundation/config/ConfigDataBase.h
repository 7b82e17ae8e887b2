#pragma once
#include <cstdint>

namespace Assets::Config {

// Base of every configuration record.
class ConfigDataBase {
public:
    virtual ~ConfigDataBase() = default;
    // The record's key in its table; 0 in the base.
    virtual uint32_t Key() const { return 0; }
    // Fix-up run once on every record right after its table is loaded.
    virtual void DeserializeMember() {}
};

}  // namespace Assets::Config
