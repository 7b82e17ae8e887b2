#pragma once
#include <cstdint>
#include <map>
#include <string>

// The short user-facing texts by number. The game shows the English ones.
class CommonString {
public:
    static const std::map<uint32_t, std::string>& ChineseStrings();
    static const std::map<uint32_t, std::string>& EnglistStrings();

    // The English text of `id`; throws std::out_of_range for a number without a text.
    static const std::string& GetStringByID(uint32_t id);
};
