/*
 * Runs the game's start-up object in a scene of its own and checks what one frame of it leaves
 * behind. Launch() builds the scene, steps it once and returns it, so a test can pause it, step it
 * again or destroy it to imitate a later run. The in-memory store lives through the whole test and
 * carries the launch count from one Launch() to the next, while analytics event ids gather in
 * `events`.
 */
#include <algorithm>
#include <filesystem>

#include <gtest/gtest.h>

#include "ads/GameAnalyticMgr.h"
#include "foundation/FirstSetup.h"
#include "game/SceneSetup.h"
#include "foundation/FoundationFixture.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "platform/store/KeyValueStore.h"

namespace FoundationTests {

class FirstSetupTest : public SceneFixture {
protected:
    void SetUp() override {
        // The base goes first because it sets the data root and the log capture that the start-up
        // steps depend on.
        SceneFixture::SetUp();
        store = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(store.get());
        GameAnalyticMgr::SetEventObserver([this](const std::string& id, const GameAnalyticMgr::Params&) {
            events.push_back(id);
        });
    }
    void TearDown() override {
        // The observer captures `this`, so it has to be removed before the fixture is destroyed.
        GameAnalyticMgr::SetEventObserver({});
        engine::KeyValueStore::SetCurrent(nullptr);
        SceneFixture::TearDown();
    }
    // A launch: a fresh scene with the start-up object, run for one frame.
    // With `minimal`, only "Main" and the start-up object (for runs without the shipped data).
    std::unique_ptr<engine::Scene> Launch(bool minimal = false) {
        // This scene is separate from the fixture's own `scene` member; MakeActive() puts it in
        // that one's place.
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
    // Start-up raises the log filter, which is global; the base TearDown() sets it back to Info.
    EXPECT_EQ(engine::Log::Filter(), engine::ELogLevel::Error);
    EXPECT_EQ(s->Clock().TargetFrameRate(), 60);
    EXPECT_EQ(store->GetInt("FirstLaunchPoint1021"), 1);
    ASSERT_TRUE(ConfigManger::Instance().GameParams);
    EXPECT_EQ(ConfigManger::Instance().GameParam()->LevelCount, 6);
    // Reports each captured message as its own failure, so the cause can be read directly.
    for (auto& e : errors) ADD_FAILURE() << e;
}

TEST_F(FirstSetupTest, FirstLaunchPointIsRecordedOnlyOnTheFirstRun) {
    auto first = Launch();
    first->SetPaused(true);
    first->SetPaused(false);  // returning records nothing
    // Counts over both launches, since `events` is not cleared between them; the total must
    // therefore stay 1 to the end.
    auto exits = [&] { return std::count(events.begin(), events.end(), "firstOpenFirstExit_location"); };
    EXPECT_EQ(exits(), 1);
    first.reset();

    auto second = Launch();
    // The key counts launches: 1 after the first run and 2 now, which is why the pause below
    // records nothing.
    EXPECT_EQ(store->GetInt("FirstLaunchPoint1021"), 2);
    second->SetPaused(true);
    EXPECT_EQ(exits(), 1);
}

TEST_F(FirstSetupTest, TicksTheSchedulerEveryFrame) {
    auto s = Launch();
    int runs = 0;
    // Added after the launch frame has finished, so the single Step() below is what runs it.
    Scheduler::Instance().AddFrame(1, false, Scheduler::OnScheduler([&] { ++runs; }));
    s->Step(1.0 / 60.0);
    EXPECT_EQ(runs, 1);
}

TEST_F(FirstSetupTest, DelDataErasesTheStore) {
    auto s = Launch();
    store->SetString("key_x", "v");
    s->FindObjectOfType<FirstSetup>()->DelData();
    EXPECT_FALSE(store->HasKey("key_x"));
    // The launch count goes too, so a launch after this would count from 1 again.
    EXPECT_FALSE(store->HasKey("FirstLaunchPoint1021"));
}

TEST_F(FirstSetupTest, AMissingTableStopsStartUpWithAnError) {
    auto empty = std::filesystem::temp_directory_path() / "carom-empty-data";
    std::filesystem::create_directories(empty);
    // Set after SetUp() and before Launch(), so the table load finds nothing; the next test's
    // SetUp() points the root back at the real data.
    engine::Resources::SetRoot(empty);
    // The minimal scene is needed because the full one loads its layers from the data that is
    // absent here.
    auto s = Launch(true);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("data/Config/GameParams.csv: cannot be loaded"), std::string::npos) << errors.back();
    EXPECT_EQ(store->GetInt("FirstLaunchPoint1021"), 1);  // the steps before it ran
}

}  // namespace FoundationTests
