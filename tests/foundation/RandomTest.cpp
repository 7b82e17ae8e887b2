/*
 * Exercises weighted picks from a list, index sequences drawn from a keyed set, and the seeded
 * engine generator. The list tests build shared objects from bare weights and compare picks by
 * pointer, so two items of equal weight still count as different. Where an outcome is random, the
 * draw is repeated and checked either for a property that must hold on every run or against a wide
 * statistical bound. The engine generator keeps its state between static calls, so tests that need
 * a known sequence seed it first.
 */
#include <set>

#include <gtest/gtest.h>

#include "foundation/random/RandomHelper.h"
#include "foundation/random/RandomSet.h"
#include "platform/core/Random.h"

namespace FoundationTests {

using namespace Assets::Script::RandomTool;

struct Item : IRandomObject {
    explicit Item(int w) : weight(w) {}
    int Weight() const override { return weight; }
    void SetWeight(int w) override { weight = w; }
    int weight;
};

std::vector<std::shared_ptr<Item>> Items(std::initializer_list<int> weights) {
    std::vector<std::shared_ptr<Item>> out;
    for (int w : weights) out.push_back(std::make_shared<Item>(w));
    return out;
}

TEST(RandomHelperTest, WholeListRequestsReturnTheInputUnchanged) {
    auto items = Items({1, 5, 9});
    // Comparing the vectors compares the pointers in order, so a reordered or copied list would
    // fail as well as a shortened one.
    for (int count : {0, -1, 3, 4}) EXPECT_EQ(RandomHelper::GetRandomList(items, count), items) << count;
}

TEST(RandomHelperTest, PicksDistinctItemsOfTheInput) {
    auto items = Items({0, 3, 7});
    for (int run = 0; run < 50; ++run) {
        auto picked = RandomHelper::GetRandomList(items, 2);
        ASSERT_EQ(picked.size(), 2u);
        EXPECT_NE(picked[0], picked[1]);
        for (auto& p : picked) EXPECT_NE(std::find(items.begin(), items.end(), p), items.end());
    }
}

TEST(RandomHelperTest, HeavierItemsWinMoreOftenButWeightZeroCanWin) {
    // Weights 0 and 8: the light item scores 1..10, the heavy one 9..18.
    auto items = Items({0, 8});
    int lightWins = 0;
    for (int run = 0; run < 2000; ++run)
        if (RandomHelper::GetRandomList(items, 1)[0] == items[0]) ++lightWins;
    EXPECT_GT(lightWins, 0);
    // Of the 100 score pairs, the light item is ahead in one (10 against 9) and level in two (9-9
    // and 10-10). With ties counted for it, that is about 60 wins in 2000 runs, so 200 leaves
    // ample room for chance.
    EXPECT_LT(lightWins, 200);  // about 3 % expected
}

TEST(RandomHelperTest, SeedsDiffer) {
    std::set<int> seeds;
    for (int i = 0; i < 16; ++i) seeds.insert(RandomHelper::GetRandomSeed());
    // Up to three collisions among the 16 seeds are tolerated.
    EXPECT_GT(seeds.size(), 12u);
}

TEST(RandomSetTest, AlternatesBetweenTwoIndexes) {
    engine::Random::Seed(7);
    RandomSet<Item> set;
    set.Add(4, std::make_shared<Item>(1));
    set.Add(9, std::make_shared<Item>(1));
    for (int run = 0; run < 20; ++run) {
        auto seq = set.RandomIndexs(5);
        ASSERT_EQ(seq.size(), 5u);
        EXPECT_TRUE(seq[0] == 4 || seq[0] == 9);
        // With two indexes, forbidding equal neighbours forces strict alternation, so just the
        // first pick is free.
        for (size_t i = 1; i < seq.size(); ++i) EXPECT_NE(seq[i], seq[i - 1]);
    }
}

TEST(RandomSetTest, SingleEntriesCountsAndEmptySets) {
    RandomSet<Item> set;
    EXPECT_THROW(set.RandomIndexs(3), std::out_of_range);
    set.Add(7, std::make_shared<Item>(2));
    // A lone entry cannot fill three places without repeating itself, so the sequence stops at
    // one.
    EXPECT_EQ(set.RandomIndexs(3), std::vector<int>{7});
    set.Add(8, std::make_shared<Item>(2));
    // A count of zero still yields one index.
    EXPECT_EQ(set.RandomIndexs(0).size(), 1u);
    set.Clear();
    EXPECT_EQ(set.Count(), 0u);
}

TEST(RandomSetTest, NeverRepeatsWithManyEntries) {
    engine::Random::Seed(11);
    RandomSet<Item> set;
    // The first entry has weight 0 and must still turn up among the 200 draws, as the check for
    // four different indexes requires.
    for (int i = 0; i < 4; ++i) set.Add(i * 10, std::make_shared<Item>(i));
    auto seq = set.RandomIndexs(200);
    ASSERT_EQ(seq.size(), 200u);
    for (size_t i = 1; i < seq.size(); ++i) EXPECT_NE(seq[i], seq[i - 1]);
    EXPECT_EQ(std::set<int>(seq.begin(), seq.end()).size(), 4u);
}

TEST(EngineRandomTest, SeededSequencesRepeatAndStayInRange) {
    engine::Random::Seed(42);
    std::vector<int> a;
    for (int i = 0; i < 100; ++i) a.push_back(engine::Random::Range(-3, 4));
    engine::Random::Seed(42);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(engine::Random::Range(-3, 4), a[static_cast<size_t>(i)]);
    EXPECT_EQ(*std::min_element(a.begin(), a.end()), -3);
    // The integer range excludes its upper bound: Range(-3, 4) gives -3 to 3.
    EXPECT_EQ(*std::max_element(a.begin(), a.end()), 3);
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    for (int i = 0; i < 100; ++i) {
        float v = engine::Random::Value();
        EXPECT_GE(v, 0.0f);
        EXPECT_LE(v, 1.0f);
        float r = engine::Random::Range(2.0f, 3.0f);
        EXPECT_GE(r, 2.0f);
        EXPECT_LE(r, 3.0f);
    }
}

TEST(EngineRandomTest, SequenceIsPortable) {
    // Fixed by mt19937's definition and the bounded draw here, not by the standard library.
    engine::Random::Seed(5489);
    std::vector<int> got;
    for (int i = 0; i < 6; ++i) got.push_back(engine::Random::Range(0, 100));
    std::mt19937 ref(5489);
    std::vector<int> expected;
    // Scales a 32-bit draw to 0..99 by multiplying and keeping the high word: a draw of
    // 2147483648, half the span, gives 50. The widening to 64 bits must come before the
    // multiplication, or the product would wrap.
    for (int i = 0; i < 6; ++i) expected.push_back(static_cast<int>((static_cast<uint64_t>(ref()) * 100) >> 32));
    EXPECT_EQ(got, expected);
}

}  // namespace FoundationTests
