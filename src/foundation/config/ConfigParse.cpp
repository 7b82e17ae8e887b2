/*
 * Text helpers for fixing up records after loading. The list functions first treat an empty text
 * or "0" as no list, then leave the splitting to CommonFunction.
 */
#include "foundation/config/ConfigParse.h"

#include "foundation/CommonFunction.h"

namespace Assets::Config {

namespace {
// Scans once from left to right and never rescans its output. `from` must not be empty, since the
// index would then stop advancing.
std::string ReplaceAll(std::string_view s, std::string_view from, char to) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size();) {
        if (s.compare(i, from.size(), from) == 0) {
            out += to;
            i += from.size();
        } else {
            out += s[i++];
        }
    }
    return out;
}
}  // namespace

std::string ConfigParse::ReplaceNewLineSymbol(std::string_view str) {
    return ReplaceAll(ReplaceAll(str, "\\n", '\n'), "/n", '\n');
}

bool ConfigParse::StringIsNull(std::string_view str) { return str.empty() || str == "0"; }

std::string ConfigParse::DelQuotationMarks(std::string_view str) {
    if (str.empty() || str.front() != '"') return std::string(str);
    // A lone quote has no closing character, and size() - 2 would wrap around.
    if (str.size() < 2) return std::string();
    return std::string(str.substr(1, str.size() - 2));
}

std::optional<std::vector<std::string>> ConfigParse::ToStringList(std::string_view str, char factor) {
    if (StringIsNull(str)) return std::nullopt;
    return CommonFunction::ToStringList(str, factor);
}

std::vector<int> ConfigParse::ToIntList(std::string_view str, char factor) {
    // So "0" alone gives an empty list, not a list holding 0.
    if (StringIsNull(str)) return {};
    return CommonFunction::ToIntList(str, factor);
}

std::vector<uint32_t> ConfigParse::ToUintList(std::string_view str, char factor) {
    if (StringIsNull(str)) return {};
    return CommonFunction::ToUintList(str, factor);
}

}  // namespace Assets::Config
