#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <variant>

#include <gtest/gtest.h>

#include "ads/GameAnalyticMgr.h"
#include "game/FirstSetup.h"
#include "game/SceneSetup.h"
#include "foundation/FoundationFixture.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "level/LevelManager.h"
#include "platform/ui/Text.h"
#include "screens/HintUI.h"
#include "platform/store/KeyValueStore.h"

namespace FoundationTests {

class FirstSetupTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        store = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(store.get());
        GameAnalyticMgr::SetEventObserver([this](const std::string& id, const GameAnalyticMgr::Params&) {
            events.push_back(id);
        });
    }
    void TearDown() override {
        GameAnalyticMgr::SetEventObserver({});
        engine::KeyValueStore::SetCurrent(nullptr);
        SceneFixture::TearDown();
    }
    // A launch: a fresh scene with the start-up object, run for one frame.
    // With `minimal`, only "Main" and the start-up object (for runs without the shipped data).
    std::unique_ptr<engine::Scene> Launch(bool minimal = false) {
        auto s = std::make_unique<engine::Scene>();
        s->MakeActive();
        if (minimal) {
            s->CreateObject("Main")->AddComponent<FirstSetup>();
            s->Step(1.0 / 60.0);
            s->EndFrame();
            return s;
        }
        // The shipped scene: "Main" with the start-up object and the services' scene data.
        std::string error;
        EXPECT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
        EXPECT_TRUE(carom::SceneSetup::Build(*s, std::nullopt));
        s->Step(1.0 / 60.0);
        s->EndFrame();
        return s;
    }

    std::unique_ptr<engine::KeyValueStore> store;
    std::vector<std::string> events;
};

TEST_F(FirstSetupTest, StartUpBringsTheServicesUp) {
    auto s = Launch();
    EXPECT_EQ(engine::Log::Filter(), engine::ELogLevel::Error);
    EXPECT_EQ(s->Clock().TargetFrameRate(), 60);
    EXPECT_EQ(store->GetInt("FirstLaunchPoint1021"), 1);
    ASSERT_TRUE(ConfigManger::Instance().GameParams);
    EXPECT_EQ(ConfigManger::Instance().GameParam()->LevelCount, 20);
    for (auto& e : errors) ADD_FAILURE() << e;
}

TEST_F(FirstSetupTest, FirstLaunchPointIsRecordedOnlyOnTheFirstRun) {
    auto first = Launch();
    first->SetPaused(true);
    first->SetPaused(false);  // returning records nothing
    auto exits = [&] { return std::count(events.begin(), events.end(), "firstOpenFirstExit_location"); };
    EXPECT_EQ(exits(), 1);
    first.reset();

    auto second = Launch();
    EXPECT_EQ(store->GetInt("FirstLaunchPoint1021"), 2);
    second->SetPaused(true);
    EXPECT_EQ(exits(), 1);
}

TEST_F(FirstSetupTest, TicksTheSchedulerEveryFrame) {
    auto s = Launch();
    int runs = 0;
    Scheduler::Instance().AddFrame(1, false, Scheduler::OnScheduler([&] { ++runs; }));
    s->Step(1.0 / 60.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(FirstSetupTest, DelDataErasesTheStore) {
    auto s = Launch();
    store->SetString("key_x", "v");
    s->FindObjectOfType<FirstSetup>()->DelData();
    EXPECT_FALSE(store->HasKey("key_x"));
    EXPECT_FALSE(store->HasKey("FirstLaunchPoint1021"));
}

TEST_F(FirstSetupTest, AMissingTableStopsStartUpWithAnError) {
    auto empty = std::filesystem::temp_directory_path() / "carom-empty-data";
    std::filesystem::create_directories(empty);
    engine::Resources::SetRoot(empty);
    auto s = Launch(true);
    // The game cannot run without its tables: the scene fails (the app ends with exit 1).
    EXPECT_TRUE(s->QuitRequested());
    EXPECT_NE(s->Failure().find("data/Config/GameParams.csv: cannot be loaded"), std::string::npos) << s->Failure();
    EXPECT_EQ(store->GetInt("FirstLaunchPoint1021"), 1);  // the steps before it ran
}

// Stored progress is outside input: each damaged value is repaired where it is read, the repair
// is stored, and the first level still loads.
TEST_F(FirstSetupTest, DamagedStoredProgressIsRepairedAndTheGameStarts) {
    const int maxGroup = GameLogic::LevelID::MaxGroup;
    struct Case {
        const char* key;
        std::variant<int, const char*> stored;
        int after;  // the stored value once start-up is done
    };
    for (const Case& c : {Case{"Level_Mode3", -5, 0}, Case{"Level_Mode3", INT_MAX, maxGroup},
                          Case{"Level_Mode3", "three", 0}, Case{"key_lvOffset", INT_MAX, maxGroup},
                          Case{"key_lvOffset", INT_MIN, -maxGroup}, // A count below 1 becomes 1, and the mapping then re-bases on the table's 20 groups.
                          Case{"key_localMaxLv", 0, 20}, Case{"key_localMaxLv", INT_MIN, 20},
                          // The launch counter counts this launch on the repaired value, never past INT_MAX.
                          Case{"FirstLaunchPoint1021", -7, 1},
                          Case{"FirstLaunchPoint1021", INT_MAX, INT_MAX}}) {
        SCOPED_TRACE(c.key + std::string(" = ") +
                     (std::holds_alternative<int>(c.stored) ? std::to_string(std::get<int>(c.stored))
                                                            : std::get<const char*>(c.stored)));
        store->DeleteAll();
        errors.clear();
        if (std::holds_alternative<int>(c.stored)) store->SetInt(c.key, std::get<int>(c.stored));
        else store->SetString(c.key, std::get<const char*>(c.stored));
        auto s = Launch();
        EXPECT_EQ(s->Failure(), "");
        for (auto& e : errors) ADD_FAILURE() << e;
        auto* lm = GameLogic::LevelManager::Instance();
        ASSERT_NE(lm, nullptr);
        EXPECT_NE(lm->LevelRoot(), nullptr) << "the first level is on the table";
        EXPECT_GE(lm->CurLvSourceID().FirID, 0);
        EXPECT_LT(lm->CurLvSourceID().FirID, ConfigManger::Instance().GameParam()->LevelCount);
        EXPECT_EQ(store->GetInt(c.key), c.after);
    }
}

// Problems of the save are told to the player on the hint screen, once each.
TEST_F(FirstSetupTest, ASaveMovedAsideAndAFailedWriteAreToldToThePlayer) {
    auto dir = std::filesystem::temp_directory_path() / ("carom-firstsetup-save-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.db") << "a damaged save, not a database; long enough to be looked at..........";
    auto fileStore = engine::KeyValueStore::Open(dir / "prefs.db");
    ASSERT_TRUE(fileStore);
    engine::KeyValueStore::SetCurrent(fileStore.get());
    errors.clear();

    auto s = Launch();
    auto* hint = s->FindObjectOfType<HintUI>();
    ASSERT_TRUE(hint && hint->Content);
    EXPECT_NE(hint->Content->GetText().find(fileStore->MovedAsideFile().string()), std::string::npos)
        << hint->Content->GetText();

    // Another connection holds the write lock: the next write of the game fails.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "prefs.db").c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    fileStore->SetInt("key_soundstate", 0);
    EXPECT_EQ(hint->Content->GetText().rfind("Progress can't be saved: ", 0), 0u) << hint->Content->GetText();
    sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    s.reset();
    engine::KeyValueStore::SetCurrent(store.get());
    fileStore.reset();
    std::filesystem::remove_all(dir);
}

}  // namespace FoundationTests
