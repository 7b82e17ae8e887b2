#pragma once
#include <charconv>
#include <string_view>
#include <system_error>
#include <type_traits>

namespace engine {

// Reads the whole of `text` as one number of type T: no sign on unsigned types, no leading
// whitespace or '+', no trailing characters, and a value that fits T. False (and `out` untouched)
// otherwise; never throws. Integers may be read in another `base` (16 for "#RRGGBB" colours).
// Floating-point text may spell "inf" or "nan"; callers range-check the value they need.
template <class T>
bool ParseNumber(std::string_view text, T& out, int base = 10) {
    if (text.empty()) return false;
    T value{};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>)
        r = std::from_chars(text.data(), text.data() + text.size(), value);
    else
        r = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    out = value;
    return true;
}

}  // namespace engine
