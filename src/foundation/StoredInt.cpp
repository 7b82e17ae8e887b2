/*
 * Reads integers from the open key-value store, writing a repaired value back, and adds integers
 * without overflow.
 */
#include "foundation/StoredInt.h"

#include <algorithm>
#include <climits>
#include <stdexcept>

#include "platform/log/Log.h"
#include "platform/store/KeyValueStore.h"

int StoredInt::Read(std::string_view key, int defaultValue, int min, int max) {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) throw std::logic_error("StoredInt: no key-value store is open");
    if (!store->HasKey(key)) return defaultValue;
    // A text value reads as the given default: two different defaults tell it from a number.
    int a = store->GetInt(key, 0);
    // Text gives a = 0 and b = 1, while a stored 7 gives 7 twice.
    int b = store->GetInt(key, 1);
    int repaired = a;
    if (a != b) {
        repaired = defaultValue;
        engine::Log::Warningf("stored \"{}\" is not a number; reset to {}", key, repaired);
    } else if (a < min || a > max) {
        // With the range [0, 9], a stored 12 becomes 9 and -3 becomes 0.
        repaired = std::clamp(a, min, max);
        engine::Log::Warningf("stored \"{}\" = {} is out of range [{}, {}]; set to {}", key, a, min, max, repaired);
    } else {
        return a;
    }
    store->SetInt(key, repaired);
    return repaired;
}

int StoredInt::SaturatingAdd(int a, int b) {
    // The sum is widened first: INT_MAX + 1 is held exactly, then clamped back to INT_MAX.
    long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}
