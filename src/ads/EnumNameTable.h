#pragma once
#include <array>
#include <cstddef>
#include <string>

// The wire name of enum value `v` in `names`, a table indexed by the value (0, 1, ...); "unknown"
// for a value outside the table (a cast from bad input), so a caller never reads past its end.
template <size_t N, class E>
const std::string& EnumNameIn(const std::array<std::string, N>& names, E v) {
    static const std::string unknown = "unknown";
    auto i = static_cast<size_t>(v);
    return i < N ? names[i] : unknown;
}
