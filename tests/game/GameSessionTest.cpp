#include <gtest/gtest.h>

#include <string>

#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "platform/resources/Resources.h"
#include "platform/store/KeyValueStore.h"

namespace {

// Sessions come one after another and may share one in-memory store between them: each still
// starts on an empty one, whatever the one before wrote, and the store it ends with is not the
// current one any more.
TEST(GameSession, EverySessionStartsOnAnEmptyStore) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    std::string firstKeys;
    for (int run = 0; run < 3; ++run) {
        carom::GameSession s({GameLogic::LevelID{0, 1}, 1});
        engine::KeyValueStore* store = engine::KeyValueStore::Current();
        ASSERT_NE(store, nullptr);
        EXPECT_EQ(store->GetInt("probe", -1), -1) << "run " << run;
        ASSERT_TRUE(s.Start());
        // What start-up stored is the same in every run.
        std::string keys = std::to_string(store->GetInt("key_localMaxLv", -1)) + "/" +
                           std::to_string(store->GetInt("Level_Mode3", -1));
        if (run == 0) firstKeys = keys;
        EXPECT_EQ(keys, firstKeys) << "run " << run;
        EXPECT_TRUE(store->SetInt("probe", run));
        EXPECT_TRUE(store->SetInt("key_localMaxLv", 50 + run));
    }
    EXPECT_EQ(engine::KeyValueStore::Current(), nullptr);
}

}  // namespace
