#pragma once
#include <string>

// Reads of the ad, rating and daily-ad keys that survive bad stored values: a value of the wrong
// type falls back to the default and one out of range is clamped, each with a warning naming the
// key. Throws std::logic_error when no key-value store is open.
class AdPrefs {
public:
    static int ReadInt(const std::string& key, int defaultValue, int min, int max);
};
