#pragma once
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "foundation/random/IRandomObject.h"
#include "platform/core/Random.h"

namespace Assets::Script::RandomTool {

// The game's weighted pick. Every item scores its weight plus a uniform draw from a range as wide
// as all weights together (plus one per item), and the best scores win: heavier items are
// favoured without dominating, and weight-0 items can still be picked.
class RandomHelper {
public:
    // Four bytes from the system's cryptographic source, read as a little-endian signed integer.
    static int GetRandomSeed();

    // `count` distinct items of `list` by descending score, from a generator seeded with
    // GetRandomSeed(). For count <= 0 or count >= the number of items, the input list itself, in
    // its own order. Elements are IRandomObject values or pointers (raw or smart) to them.
    template <class E>
    static std::vector<E> GetRandomList(const std::vector<E>& list, int count) {
        if (count <= 0 || static_cast<size_t>(count) >= list.size()) return list;
        int64_t total = 0;
        for (const E& e : list) total += static_cast<int64_t>(WeightOf(e)) + 1;
        std::mt19937 gen(static_cast<uint32_t>(GetRandomSeed()));
        std::vector<std::pair<size_t, int64_t>> scored;
        scored.reserve(list.size());
        for (size_t k = 0; k < list.size(); ++k) {
            int64_t r = total > 0 ? engine::Random::Below(gen, static_cast<uint32_t>(total)) : 0;
            scored.emplace_back(k, static_cast<int64_t>(WeightOf(list[k])) + r + 1);
        }
        std::stable_sort(scored.begin(), scored.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
        std::vector<E> out;
        out.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) out.push_back(list[scored[static_cast<size_t>(i)].first]);
        return out;
    }

private:
    static int WeightOf(const IRandomObject& o) { return o.Weight(); }
    template <class P>
        requires requires(const P& p) { p->Weight(); }
    static int WeightOf(const P& p) {
        return p->Weight();
    }
};

}  // namespace Assets::Script::RandomTool
