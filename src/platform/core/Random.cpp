#include "platform/core/Random.h"

namespace engine {

std::mt19937& Random::Generator() {
    static std::mt19937 gen;  // default seed until Seed() is called
    return gen;
}

void Random::Seed(uint32_t seed) { Generator().seed(seed); }

uint32_t Random::Below(std::mt19937& gen, uint32_t bound) {
    if (bound == 0) return 0;
    // Lemire's multiply-and-reject: the high word of x * bound is uniform once the low word clears
    // the threshold 2^32 mod bound.
    const uint32_t threshold = static_cast<uint32_t>(-bound) % bound;
    for (;;) {
        uint64_t m = static_cast<uint64_t>(static_cast<uint32_t>(gen())) * bound;
        if (static_cast<uint32_t>(m) >= threshold) return static_cast<uint32_t>(m >> 32);
    }
}

float Random::UnitFloat(std::mt19937& gen) {
    return static_cast<float>(static_cast<double>(static_cast<uint32_t>(gen())) / 4294967295.0);
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    uint32_t span = static_cast<uint32_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<int64_t>(minInclusive) + Below(Generator(), span));
}

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

float Random::Value() { return UnitFloat(Generator()); }

}  // namespace engine
