// The ball reset: only while the level is playing, where it costs a ball and is reported; the
// stored count under its exact key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ads/GameAnalyticMgr.h"
#include "skills/ResetCountManager.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

using GameLogic::ResetCountManager;

namespace {
// Keeps the value of each "Reset_Use" parameter sent with a "Func" event, in the order sent; other
// events and parameters are dropped.
struct Reports {
    Reports() {
        GameAnalyticMgr::SetEventObserver([this](const std::string& id, const GameAnalyticMgr::Params& p) {
            for (auto& [k, v] : p)
                if (id == "Func" && k == "Reset_Use") events.push_back(v);
        });
    }
    // The observer captures `this`, so it is taken out before `events` goes away.
    ~Reports() { GameAnalyticMgr::SetEventObserver({}); }
    std::vector<std::string> events;
};
}  // namespace

TEST(BallReset, OnlyWhilePlaying) {
    GameFixture game;
    Reports reports;
    game.StartUp();
    ResetCountManager::Instance().Initialize();
    const engine::Vector3 start = game.player->GetTransform()->Position();

    // Loaded, not playing: nothing moves, nothing is reported.
    game.body->SetVelocity({0, 0, 5});
    // A ball still on its start would look the same reset or not, so it gets three frames to
    // travel first.
    game.Frames(3);
    const engine::Vector3 moved = game.player->GetTransform()->Position();
    ResetCountManager::Instance().ResetBall();
    EXPECT_EQ(game.player->GetTransform()->Position(), moved);
    EXPECT_TRUE(reports.events.empty());

    game.levelManager->StartLevel(-2.0f);
    game.Frame();
    const int life = game.controlPlayer->Life();
    int newBalls = 0;
    // Subscribed after the level start, so only a ball readied from here on counts.
    game.levelManager->OnNewBall += [&] { ++newBalls; };
    // Set by hand in place of a drag and its release.
    game.ball->isControl = true;
    game.body->SetVelocity({0, 0, 5});
    game.Frames(10);
    ResetCountManager::Instance().ResetBall();
    EXPECT_EQ(newBalls, 1);
    EXPECT_EQ(game.controlPlayer->Life(), life - 1);
    EXPECT_EQ(game.player->GetTransform()->Position(), start);
    EXPECT_EQ(reports.events, std::vector<std::string>{"1"});
}

TEST(BallReset, StoredCountUnderItsExactKey) {
    ASSERT_EQ(ResetCountManager::key_ResetCount, "key_ResetCount  ");
    // Read in a game of its own, which is gone again before the cases build theirs.
    const int def = [] {
        GameFixture g;
        return ConfigManger::Instance().GameParam()->DefaultResetCount;
    }();
    struct Case {
        const char* stored;  // null: absent
        int loaded;
        bool warns;
    };
    // An absent count takes the default silently; "-4" is a number but negative and "lots" is
    // none, and both take the default with a warning.
    for (Case c : {Case{nullptr, def, false}, Case{"3", 3, false}, Case{"-4", def, true}, Case{"lots", def, true}}) {
        SCOPED_TRACE(c.stored ? c.stored : "absent");
        GameFixture game;
        if (c.stored) game.Store().SetString("key_ResetCount  ", c.stored);
        game.Store().SetInt("key_ResetCount", 77);  // the key without its spaces is another key
        // Capturing starts once the fixture stands, so warnings from building it are not counted.
        LogCapture log;
        ResetCountManager::Instance().Initialize();
        EXPECT_EQ(ResetCountManager::Instance().StoredResetCount(), c.loaded);
        // The same in every case: a stored 3 loads as 3, yet this count is 5.
        EXPECT_EQ(ResetCountManager::Instance().ResetCount(), 5);
        EXPECT_EQ(log.Count(engine::ELogLevel::Warning) > 0, c.warns);
        if (c.warns) {
            EXPECT_EQ(game.Store().GetInt("key_ResetCount  "), def) << "the repair is stored";
        }
    }
}
