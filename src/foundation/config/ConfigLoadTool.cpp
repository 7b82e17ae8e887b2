/*
 * Finds a registered field's column in the header row; Decode() reports header.size() as a missing
 * column.
 */
#include "foundation/config/ConfigLoadTool.h"

namespace Assets::Config {

size_t ConfigLoadTool::FindColumn(const std::vector<std::string>& header, std::string_view name) {
    for (size_t i = 0; i < header.size(); ++i) {
        std::string_view h = header[i];
        while (!h.empty() && h.front() == ' ') h.remove_prefix(1);
        while (!h.empty() && h.back() == ' ') h.remove_suffix(1);
        // Case matters, and the leftmost of equal headings wins.
        if (h == name) return i;
    }
    return header.size();
}

}  // namespace Assets::Config
