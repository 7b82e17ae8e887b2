/*
 * Reads one stored integer in steps: an absent key gives the default silently, a value that is not
 * a number gives it with a warning, and a number is clamped.
 */
#include "ads/AdPrefs.h"

#include <algorithm>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

int AdPrefs::ReadInt(const std::string& key, int defaultValue, int min, int max) {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) throw std::logic_error("AdPrefs: no key-value store is open");
    if (!store->HasKey(key)) return defaultValue;
    // A text value reads as the given default: two different defaults tell it from a number.
    int a = store->GetInt(key, 0);
    // A stored 7 reads as 7 and 7; a text reads as 0 and 1.
    int b = store->GetInt(key, 1);
    if (a != b) {
        engine::Log::Warningf("stored \"{}\" is not a number; using {}", key, defaultValue);
        return defaultValue;
    }
    // With a range of 0 to 10, 25 becomes 10. The store keeps its old value.
    int clamped = std::clamp(a, min, max);
    if (clamped != a) engine::Log::Warningf("stored \"{}\" = {} is out of range [{}, {}]; using {}", key, a, min, max, clamped);
    return clamped;
}
