#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

// Helpers shared across the game. The list encoding here (decimal numbers, each followed by the
// separator, the last one included) is the format of every list kept in the key-value store.
class CommonFunction {
public:
    // "3,17," for {3, 17} and ','; "" for an empty list.
    static std::string ListToString(const std::vector<int>& strlist, char factor);
    // Pieces between `factor`s; a last empty piece is dropped ("3,17," -> {"3", "17"}; "" -> {};
    // "3,,17" -> {"3", "", "17"}).
    static std::vector<std::string> ToStringList(std::string_view str, char factor);
    // ToStringList, then each non-empty piece as a signed 32-bit decimal. Throws
    // std::invalid_argument naming the piece when one does not parse or is out of range.
    static std::vector<int> ToIntList(std::string_view str, char factor);
    // The same with unsigned 32-bit values; a sign is a parse failure.
    static std::vector<uint32_t> ToUintList(std::string_view str, char factor);

    // True when a raycast-target UI element lies under the pointer (touch 0).
    static bool IsTouchedGUIObjects();

    // Erases the drawn history of every trail renderer on `trans` and its active descendants, so
    // that a teleported ball leaves no streak. Null does nothing.
    static void ClearTrailEffect(engine::Transform* trans);
};
