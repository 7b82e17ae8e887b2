/*
 * Converts touch phases to and from text through one shared table, so the two directions cannot
 * disagree.
 */
#include "platform/input/Touch.h"

#include <array>
#include <utility>

namespace engine {

namespace {
constexpr std::array<std::pair<ETouchPhase, std::string_view>, 5> PhaseNames{{
    {ETouchPhase::Began, "Began"},
    {ETouchPhase::Moved, "Moved"},
    {ETouchPhase::Stationary, "Stationary"},
    {ETouchPhase::Ended, "Ended"},
    {ETouchPhase::Canceled, "Canceled"},
}};
}  // namespace

std::string_view TouchPhaseName(ETouchPhase phase) {
    for (auto& [p, n] : PhaseNames)
        if (p == phase) return n;
    return "?";
}

// The match is exact and case-sensitive: "began" gives nullopt, and so does the "?" that
// TouchPhaseName returns for an unlisted value.
std::optional<ETouchPhase> ParseTouchPhase(std::string_view name) {
    for (auto& [p, n] : PhaseNames)
        if (n == name) return p;
    return std::nullopt;
}

}  // namespace engine
