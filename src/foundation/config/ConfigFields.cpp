/*
 * Converts the text of one table cell into the type of the field it fills. The numeric overloads
 * share ParseNumber, which only reports success or failure, so that each can name the expected
 * type through Fail. On failure the target keeps its old value.
 */
#include "foundation/config/ConfigFields.h"

#include <charconv>
#include <stdexcept>

namespace Assets::Config {

namespace {
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

template <class N>
bool ParseNumber(std::string_view cell, N& out) {
    std::string_view s = Trim(cell);
    // from_chars accepts no leading plus, so "+5" is reduced to "5" first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    N value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The number must fill the whole trimmed cell: "12x" stops at the x and fails, as does a value
    // too large for N.
    if (ec != std::errc() || end != s.data() + s.size()) return false;
    out = value;
    return true;
}

[[noreturn]] void Fail(std::string_view cell, const char* what) {
    throw std::invalid_argument("'" + std::string(cell) + "' is not " + what);
}
}  // namespace

void ParseConfigCell(std::string_view cell, int& out) {
    if (!ParseNumber(cell, out)) Fail(cell, "an integer");
}

void ParseConfigCell(std::string_view cell, uint32_t& out) {
    // from_chars for unsigned accepts no sign, so "-1" fails here rather than wrapping.
    if (!ParseNumber(cell, out)) Fail(cell, "a non-negative integer");
}

void ParseConfigCell(std::string_view cell, float& out) {
    if (!ParseNumber(cell, out)) Fail(cell, "a number");
}

void ParseConfigCell(std::string_view cell, bool& out) {
    std::string_view s = Trim(cell);
    if (s == "1" || s == "true" || s == "TRUE" || s == "True") out = true;
    else if (s == "0" || s == "false" || s == "FALSE" || s == "False") out = false;
    else Fail(cell, "true or false");
}

// Text is taken unchanged, surrounding spaces included.
void ParseConfigCell(std::string_view cell, std::string& out) { out = std::string(cell); }

}  // namespace Assets::Config
