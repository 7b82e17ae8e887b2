/*
 * Serves texts from two fixed tables, each built on its first call and kept until the program
 * ends, so returned references stay valid. GetStringByID reads just the English table; both tables
 * hold ids 1 to 7, and a new text needs an entry in each to keep them matched.
 */
#include "foundation/CommonString.h"

#include <stdexcept>

const std::map<uint32_t, std::string>& CommonString::ChineseStrings() {
    static const std::map<uint32_t, std::string> strings = {
        {1, "广告尚在准备中"}, {2, "钻石不足"}, {3, "球"}, {4, "拖尾"}, {5, "双倍"}, {6, "三倍"}, {7, "四倍"},
    };
    return strings;
}

const std::map<uint32_t, std::string>& CommonString::EnglistStrings() {
    static const std::map<uint32_t, std::string> strings = {
        {1, "The Ads are loading ..."}, {2, "Lack of diamond"}, {3, "BALL"},    {4, "TAIL"},
        {5, "DOUBLE"},                  {6, "TRIPLE"},          {7, "FOURFOLD"},
    };
    return strings;
}

const std::string& CommonString::GetStringByID(uint32_t id) {
    const auto& strings = EnglistStrings();
    auto it = strings.find(id);
    if (it == strings.end()) throw std::out_of_range("CommonString: no text with id " + std::to_string(id));
    return it->second;
}
