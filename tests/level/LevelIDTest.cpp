/*
 * Checks level identities (a group and a sub-level from 1 to 5) and the handler that maps a
 * player's ever-growing group number onto the packaged groups. The handler tests install an
 * in-memory store as the current one, fill the handler from its two keys as a launch would, then
 * look at both the mapped group and what was written back. A changed group count is settled during
 * the first lookup, so the order of lookups within a test matters.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "level/LevelID.h"
#include "level/LevelIDHandler_Mode3.h"
#include "platform/store/KeyValueStore.h"
#include "support/LogCapture.h"

using GameLogic::LevelID;
using GameLogic::LevelIDHandler_Mode3;

TEST(LevelID, StepsTextAndHash) {
    EXPECT_EQ(LevelID(7, 4).GetNextID(), LevelID(7, 5));
    EXPECT_EQ(LevelID(7, 5).GetNextID(), LevelID(8, 1));
    // AddSec changes the object itself as well as returning the new value, hence the second look
    // at `a`; GetNextID is only checked by its result.
    LevelID a(7, 5);
    EXPECT_EQ(a.AddSec(), LevelID(8, 1));
    EXPECT_EQ(a, LevelID(8, 1));
    EXPECT_EQ(LevelID(3, 4).BackToSec1(), LevelID(3, 1));
    EXPECT_EQ(LevelID(0, 1).ToString(), "0-1");
    EXPECT_EQ(LevelID(3, 2).ToString(), "3-2");
    EXPECT_EQ(LevelID(0, 0).GetHashCode(), 327532530);
    // The sum is -1193601764, which fits an int, so the expected value is reached without
    // overflow.
    EXPECT_EQ(LevelID(1, 1).GetHashCode(), static_cast<int32_t>(-1521134295 + 1 + 327532530));
}

namespace {
// The handler as a player would have it: `stored` is what the store held from the last build.
struct Mode3 {
    // A storedMax of -1 leaves the key unset, so lMax falls back to levelCount and the handler
    // sees no update, as on a fresh install.
    explicit Mode3(int levelCount, int storedMax = -1, int storedOffset = 0) {
        store = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(store.get());
        if (storedMax >= 0) store->SetInt("key_localMaxLv", storedMax);
        if (storedOffset != 0) store->SetInt("key_lvOffset", storedOffset);
        handler.lMax = store->GetInt("key_localMaxLv", levelCount);
        handler.lvOffset = store->GetInt("key_lvOffset", 0);
        handler.configMax = levelCount;
    }
    // Runs before the members are destroyed, so the current-store pointer is cleared while the
    // store still exists.
    ~Mode3() { engine::KeyValueStore::SetCurrent(nullptr); }
    int Source(int group) { return handler.GetLvSourceID({group, 2}).FirID; }
    std::unique_ptr<engine::KeyValueStore> store;
    LevelIDHandler_Mode3 handler;
};
}  // namespace

TEST(LevelIDHandlerMode3, WrapsAroundThePackagedGroups) {
    Mode3 m(20);
    EXPECT_EQ(m.handler.GetLvSourceID({3, 2}), LevelID(3, 2));
    EXPECT_EQ(m.handler.GetLvSourceID({23, 2}), LevelID(3, 2));
    EXPECT_EQ(m.store->GetInt("key_localMaxLv", 0), 20) << "on record for the next update";
    EXPECT_FALSE(m.store->HasKey("key_lvOffset"));
}

TEST(LevelIDHandlerMode3, FreshInstallWrapsThenAnUpdateSendsThePlayerToTheFirstNewGroup) {
    // Launch 1 of a real install: nothing stored, 20 groups, the player has wrapped to group 25.
    auto store = engine::KeyValueStore::OpenInMemory();
    engine::KeyValueStore::SetCurrent(store.get());
    auto launch = [&](int levelCount) {
        LevelIDHandler_Mode3 h;
        h.lMax = store->GetInt("key_localMaxLv", levelCount);
        h.lvOffset = store->GetInt("key_lvOffset", 0);
        h.configMax = levelCount;
        return h;
    };
    {
        LevelIDHandler_Mode3 before = launch(20);
        // This lookup also puts 20 on record. Without it the second launch would fall back to 30,
        // see no update and have nothing to rebase.
        EXPECT_EQ(before.GetLvSourceID({25, 1}).FirID, 5);
    }
    // Launch 2, after an update to 30 groups.
    LevelIDHandler_Mode3 after = launch(30);
    EXPECT_EQ(after.GetLvSourceID({25, 1}).FirID, 20);
    EXPECT_EQ(store->GetInt("key_lvOffset", 0), -5);
    engine::KeyValueStore::SetCurrent(nullptr);
}

TEST(LevelIDHandlerMode3, UpdateThatAddsGroupsRebasesAPlayerWhoHadWrapped) {
    // The first lookup sets the offset to 20 - 25 = -5. After that 34 gives 29, and 35 gives 30,
    // which wraps to 0 among 30 groups.
    Mode3 m(30, 20);
    EXPECT_EQ(m.Source(25), 20) << "continues with the first new group";
    EXPECT_EQ(m.handler.lvOffset, -5);
    EXPECT_EQ(m.Source(34), 29);
    EXPECT_EQ(m.Source(35), 0);
    EXPECT_EQ(m.store->GetInt("key_lvOffset", 0), -5);
    EXPECT_EQ(m.store->GetInt("key_localMaxLv", 0), 30);
}

TEST(LevelIDHandlerMode3, UpdateThatAddsGroupsKeepsAPlayerWhoHadNotWrapped) {
    Mode3 m(30, 20);
    // Group 12 is below the old count of 20, so this lookup settles the update with offset 0, and
    // group 20 then maps to itself.
    EXPECT_EQ(m.Source(12), 12);
    EXPECT_EQ(m.handler.lvOffset, 0);
    EXPECT_EQ(m.Source(20), 20);
    EXPECT_FALSE(m.store->HasKey("key_lvOffset"));
}

TEST(LevelIDHandlerMode3, UpdateThatRemovesGroupsLogsOnceAndShrinks) {
    LogCapture log;
    Mode3 m(20, 30);
    EXPECT_EQ(m.Source(25), 5);
    EXPECT_EQ(m.Source(26), 6);
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("更新后，关卡比之前少了"));
    EXPECT_EQ(m.store->GetInt("key_localMaxLv", 0), 20);
}

// A table update down to no group at all: the mapping's last guard answers group 0 instead of
// dividing by zero.
TEST(LevelIDHandlerMode3, ATableOfNoGroupsMapsToGroupZero) {
    LogCapture log;
    Mode3 m(0, 20);
    EXPECT_EQ(m.handler.GetLvSourceID({7, 3}), LevelID(0, 3));
    EXPECT_EQ(m.handler.GetLvSourceID({7, 4}), LevelID(0, 4));
}

TEST(LevelID, FromJsonTakesOnlyWholeFittingIdentities) {
    EXPECT_EQ(LevelID::FromJson(nlohmann::json::parse("[3, 2]")), LevelID(3, 2));
    EXPECT_EQ(LevelID::FromJson(nlohmann::json::parse("[2147483647, 5]")), LevelID(2147483647, 5));
    // The first value is 2^40, whose low 32 bits are 0, so a plain narrowing would pass it off as
    // level 0-1.
    for (const char* bad : {"[1099511627776, 1]", "[18446744073709551615, 1]", "[-1, 1]", "[0, 0]", "[0, 6]",
                            "[0.5, 1]", "[0, \"1\"]", "[0]", "[0, 1, 2]", "{\"group\": 0}", "null"})
        EXPECT_FALSE(LevelID::FromJson(nlohmann::json::parse(bad))) << bad;
}
