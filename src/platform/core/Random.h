#pragma once
#include <cstdint>
#include <random>

namespace engine {

// The engine's shared, seedable random generator. Every draw of game logic that must replay goes
// through it; tests seed it. The distribution maths is written out here (not the standard
// library's distributions) so that a seed gives the same numbers with every standard library.
class Random {
public:
    static void Seed(uint32_t seed);
    // Uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
    static int Range(int minInclusive, int maxExclusive);
    // Uniform float in [min, max] (both ends reachable).
    static float Range(float min, float max);
    // Uniform float in [0, 1], both ends included.
    static float Value();

    // Uniform integer in [0, bound) from `gen`, without modulo bias; 0 when bound is 0.
    static uint32_t Below(std::mt19937& gen, uint32_t bound);
    // Uniform float in [0, 1] from `gen`.
    static float UnitFloat(std::mt19937& gen);

    // The shared generator itself.
    static std::mt19937& Generator();
};

}  // namespace engine
