/*
 * Checks the diamond balance: which changes are accepted, what listeners receive, what reaches the
 * store and when a hint appears. The fixture puts an in-memory store behind the singleton and
 * records change events and hints for the tests to compare.
 */
#include <gtest/gtest.h>

#include <vector>

#include "economy/PlayerData.h"
#include "platform/store/KeyValueStore.h"
#include "foundation/HintManager.h"

namespace {
// The wallet is a process singleton: each test gives it a fresh store and balance.
class Wallet : public ::testing::Test {
protected:
    void SetUp() override {
        store = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(store.get());
        HintManager::OnAddHint = [this](const std::string& s) { hints.push_back(s); };
        Balance(0);
        handler = engine::Delegate<void(int32_t)>([this](int32_t d) {
            changes.push_back(d);
            seenDuringEvent = PlayerData::Instance().Diamond();
        });
        PlayerData::Instance().OnDiamondChange += handler;
    }
    void TearDown() override {
        // The singleton outlives the fixture and the handler captures this, so it must come off
        // here; keeping the delegate as a member lets the same one be removed.
        PlayerData::Instance().OnDiamondChange -= handler;
        HintManager::OnAddHint = nullptr;
        engine::KeyValueStore::SetCurrent(nullptr);
    }
    void Balance(int n) {
        // The balance is set through the store, and Initialize then reads it back.
        store->SetInt("PLAYER_DIAMOND_KEY", n);
        PlayerData::Instance().Initialize();
    }
    std::unique_ptr<engine::KeyValueStore> store;
    engine::Delegate<void(int32_t)> handler;
    std::vector<int32_t> changes;
    std::vector<std::string> hints;
    int seenDuringEvent = -1;
};
}  // namespace

TEST_F(Wallet, NonPositiveAmountsChangeNothing) {
    // SetUp has already stored a 0, so the key must go before its absence can show that nothing
    // was written.
    store->DeleteAll();
    PlayerData::Instance().Initialize();
    PlayerData::Instance().AddDiamond(0);
    PlayerData::Instance().AddDiamond(-3);
    PlayerData::Instance().ReduceDiamond(0);
    EXPECT_TRUE(changes.empty());
    EXPECT_FALSE(store->HasKey("PLAYER_DIAMOND_KEY"));
    EXPECT_FALSE(PlayerData::Instance().isRemoveBanner());
}

TEST_F(Wallet, AddAndReduceRaiseTheChangeAndPersistTheBalance) {
    Balance(5);
    // Taking 6 from 5 is refused whole, not cut down to 5, and raises no event.
    PlayerData::Instance().ReduceDiamond(6);
    EXPECT_EQ(PlayerData::Instance().Diamond(), 5);
    EXPECT_TRUE(changes.empty());
    PlayerData::Instance().ReduceDiamond(5);
    EXPECT_EQ(PlayerData::Instance().Diamond(), 0);
    // The default of -1 tells a stored 0 from a missing key.
    EXPECT_EQ(store->GetInt("PLAYER_DIAMOND_KEY", -1), 0);
    PlayerData::Instance().AddDiamond(12);
    // Events carry the signed difference, not the balance: 5 to 0 gives -5, then 0 to 12 gives 12.
    EXPECT_EQ(changes, (std::vector<int32_t>{-5, 12}));
    EXPECT_EQ(seenDuringEvent, 12) << "listeners see the new balance";
    EXPECT_EQ(store->GetInt("PLAYER_DIAMOND_KEY", -1), 12);
}

TEST_F(Wallet, IsDiamondEnoughHintsOnlyWhenAskedAndShort) {
    Balance(5);
    // A balance equal to the price is enough.
    EXPECT_TRUE(PlayerData::Instance().IsDiamondEnough(5, true));
    Balance(4);
    EXPECT_FALSE(PlayerData::Instance().IsDiamondEnough(5, false));
    EXPECT_TRUE(hints.empty());
    EXPECT_FALSE(PlayerData::Instance().IsDiamondEnough(5, true));
    EXPECT_EQ(hints, (std::vector<std::string>{"Lack of diamond"}));
}
