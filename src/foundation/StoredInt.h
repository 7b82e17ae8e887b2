#pragma once
#include <string_view>

// Integers read back from the player's key-value store are outside input: a damaged or edited
// store must not soft-lock the game or overflow what is computed from it. Read() validates at the
// point of use: a value that is not a number is reset to the default, one outside [min, max] is
// clamped into it, each with a warning naming the key, and the repair is stored at once so it is
// made (and told) only once. A missing key reads as the default and nothing is written.
class StoredInt {
public:
    // Throws std::logic_error when no key-value store is open. `defaultValue` must lie in [min, max].
    static int Read(std::string_view key, int defaultValue, int min, int max);
    // The sum clamped to the int range, never wrapping.
    static int SaturatingAdd(int a, int b);
};
