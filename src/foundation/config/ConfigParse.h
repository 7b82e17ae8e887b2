#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Assets::Config {

// Text operations for record fix-ups.
class ConfigParse {
public:
    // Every backslash-n pair, then every "/n", becomes a line break.
    static std::string ReplaceNewLineSymbol(std::string_view str);
    // True for the empty text and for "0".
    static bool StringIsNull(std::string_view str);
    // Drops the first and last characters when `str` begins with a double quote.
    static std::string DelQuotationMarks(std::string_view str);
    // nullopt when StringIsNull(str); otherwise the pieces between `factor`s, without a last
    // empty piece.
    static std::optional<std::vector<std::string>> ToStringList(std::string_view str, char factor);
    // ToStringList, then every non-empty piece as a decimal integer; empty for a null text.
    // Throws std::invalid_argument for a piece that is not a number.
    static std::vector<int> ToIntList(std::string_view str, char factor);
    static std::vector<uint32_t> ToUintList(std::string_view str, char factor);
};

}  // namespace Assets::Config
