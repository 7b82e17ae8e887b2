/*
 * Drives the level manager through whole games in a test fixture: loading, starting, winning,
 * failing, reviving, restarting, skipping and relaunching. Tests start play with StartLevel, then
 * feed in target hits and ball stops and step time by frames or seconds, because much of the flow
 * happens on later frames. They watch the state (None, Playing, Succeed, Fail), the events raised,
 * the stored group and the level roots in the scene. Only the group is read back from the store,
 * so reaching a later sub-level takes an extra load.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include <unistd.h>

#include "level/LevelDataMono.h"
#include "objects/LevelDiamond.h"
#include "objects/LevelTarget.h"
#include "support/GameFixture.h"
#include "support/LogCapture.h"

using GameLogic::ELevelState;
using GameLogic::LevelID;
using GameLogic::LevelTarget;

namespace {

// Records the manager's events in order, so that a test can check what was raised and how often as
// well as the final state.
class LevelFlow : public ::testing::Test {
protected:
    // Subscribes before any test calls StartUp, so events raised during start-up are recorded too;
    // a test that wants only later ones clears the list first.
    void SetUp() override {
        lm = game.levelManager;
        lm->OnLevelStateChange += [this](ELevelState s) { states.push_back(s); };
        lm->OnNewBall += [this] { ++newBalls; };
        lm->OnLevelCompleted += [this](LevelID id) { completed.push_back(id); };
        lm->OnLevelFailed += [this](LevelID id) { failed.push_back(id); };
    }
    // Loads a level without starting it. The stored group must be set before StartUp, which reads
    // it and opens sub-level 1. StartAt(4, 3) therefore loads 4-1 first, then replaces it with
    // 4-3.
    void StartAt(int group, int sub = 1) {
        game.Store().SetInt("Level_Mode3", group);
        game.StartUp();
        if (sub > 1) lm->SetCurLevel({group, sub});  // jump within the group, then reload there
        if (sub > 1) {
            // Must come before the load, while LevelRoot still gives the level that start-up made;
            // otherwise two levels would stand in the scene.
            game.scene.Destroy(lm->LevelRoot());
            lm->LoadLevel(true);
        }
    }
    // Returns a separate list of the live targets, so a loop that hits them does not depend on the
    // manager's own list staying unchanged.
    std::vector<LevelTarget*> Targets() {
        std::vector<LevelTarget*> out;
        for (auto& t : lm->LevelTargets)
            if (t) out.push_back(t.Get());
        return out;
    }
    // Hits every registered target and lets the hit reports arrive (two frames).
    void HitAll() {
        for (auto* t : Targets()) t->BeenHitByPlayer();
        game.Frames(2);
    }

    GameFixture game;
    GameLogic::LevelManager* lm = nullptr;
    std::vector<ELevelState> states;
    int newBalls = 0;
    std::vector<LevelID> completed, failed;
};

}  // namespace

// Loading alone leaves the state at None and stores nothing: progress is not recorded just because
// the game was opened.
TEST_F(LevelFlow, FreshInstallStartsAtMinLevelWithoutWritingProgress) {
    game.StartUp();
    EXPECT_EQ(lm->CurLevel(), LevelID(0, 1));
    EXPECT_EQ(lm->LevelState(), ELevelState::None);
    EXPECT_FALSE(game.Store().HasKey("Level_Mode3"));
    ASSERT_NE(lm->LevelRoot(), nullptr);
    EXPECT_EQ(lm->LevelRoot()->Name(), "Level_0_1");
    EXPECT_EQ(lm->LevelRoot()->GetTransform()->Position(), engine::Vector3::Zero());
    EXPECT_EQ(game.controlPlayer->GetTransform()->Position(), engine::Vector3(0, 0, -9));
}

// One fresh game per case, so that the singletons are those of that game.
TEST(LevelFlowStart, TimerSelectsWhenPlayBegins) {
    // A timer of -2 starts play inside the call, 0 and -1 start it on the next frame, and a
    // positive timer is a delay in seconds: 1.0 takes 60 frames at 60 frames per second.
    struct Case {
        float timer;
        int framesUntilPlaying;  // 0: inside the call
    };
    for (Case c : {Case{-2.0f, 0}, Case{0.0f, 1}, Case{-1.0f, 1}, Case{1.0f, 60}}) {
        GameFixture g;
        g.StartUp();
        int balls = 0;
        // Subscribed before StartLevel, because with -2 the first ball is announced before the
        // call returns.
        g.levelManager->OnNewBall += [&] { ++balls; };
        g.levelManager->StartLevel(c.timer);
        int frames = 0;
        // The cap of 200 frames makes a start that never comes fail the count below instead of
        // hanging the run.
        while (g.levelManager->LevelState() != ELevelState::Playing && frames < 200) {
            g.Frame();
            ++frames;
        }
        EXPECT_EQ(frames, c.framesUntilPlaying) << "timer " << c.timer;
        EXPECT_EQ(balls, 1) << "timer " << c.timer;
        EXPECT_EQ(g.levelManager->CurTargetCount(), 3) << "targets register during the Playing notification";
        EXPECT_EQ(g.controlPlayer->Life(), 2) << "three balls, one in play";
    }
}

// The ball's object goes while the level manager holds its controller: starting a level then says
// what is missing instead of calling into a destroyed component.
TEST_F(LevelFlow, StartingALevelWithoutTheBallNamesWhatIsMissing) {
    game.StartUp();
    game.scene.Destroy(game.player);
    game.Frame();  // the ball's memory goes at the end of the frame
    try {
        // With -2 the start runs inside this call, so the exception reaches the catch here and not
        // a later frame.
        lm->StartLevel(-2.0f);
        ADD_FAILURE() << "the level started without a ball";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "GameLogic.LevelManager: its GameLogic.ControlPlayer (the ball \"/Player\") is gone");
    }
}

// Three balls: the first stop leaves Life at 1 with the second ball announced, the second leaves 0
// with the third announced, and the third stop finds none left and fails the level without another
// announcement.
TEST_F(LevelFlow, BallStoppedWithBallsLeftReadiesTheNextUntilNoneLeft) {
    game.StartUp();
    lm->StartLevel(-2.0f);
    ASSERT_EQ(newBalls, 1);
    for (int shot = 1; shot <= 2; ++shot) {
        game.BallStops();
        game.Frame();
        EXPECT_EQ(newBalls, shot + 1);
        EXPECT_EQ(game.controlPlayer->Life(), 2 - shot);
        EXPECT_FALSE(game.ball->isControl) << "ball aimable again";
    }
    game.BallStops();
    game.Frame();
    EXPECT_EQ(lm->LevelState(), ELevelState::Fail);
    EXPECT_EQ(failed, (std::vector<LevelID>{LevelID(0, 1)}));
    EXPECT_EQ(newBalls, 3);
}

// The hit might still decide the level, so the stopped ball waits for it. Only one of the three
// targets is hit, so the level is not won and the next ball comes once that target has left.
TEST_F(LevelFlow, ABallIsNotReplacedWhileATargetResolvesItsHit) {
    game.StartUp();
    lm->StartLevel(-2.0f);
    Targets()[0]->BeenHitByPlayer();
    game.BallStops();
    game.Frame();
    EXPECT_EQ(newBalls, 1);
    game.Seconds(3.0f);  // fade 0.4 s, then it leaves as it lies still
    EXPECT_EQ(newBalls, 2);
}

// Calls the manager directly, so each count changes within the call and no frames are needed. The
// repeated hit leaves the count at 1, and registering a known target again does not raise the
// number needed: the third distinct hit still wins.
TEST_F(LevelFlow, DistinctHitsCompleteTheLevelAndDuplicatesAreIgnored) {
    LogCapture log;
    game.StartUp();
    lm->StartLevel(-2.0f);
    auto targets = Targets();
    ASSERT_EQ(targets.size(), 3u);
    lm->TargetBeenHit(targets[0]);
    lm->TargetBeenHit(targets[0]);
    EXPECT_TRUE(log.Contains("TargetBeenHit no such target"));
    EXPECT_EQ(lm->HitTargetCount(), 1);
    lm->RegisterTarget(targets[1]);
    EXPECT_TRUE(log.Contains("Register Same Target!"));
    lm->TargetBeenHit(targets[1]);
    EXPECT_EQ(lm->LevelState(), ELevelState::Playing);
    lm->TargetBeenHit(targets[2]);
    EXPECT_EQ(lm->LevelState(), ELevelState::Succeed);
    EXPECT_EQ(completed, (std::vector<LevelID>{LevelID(0, 1)}));
    lm->TargetBeenHit(targets[2]);  // outside Playing: ignored
    EXPECT_EQ(lm->HitTargetCount(), 3);
}

// Timeline from the win: the next level is parked aside at x = 100 after 2.5 s, becomes current at
// z = 35 after 3 s, starts play after 4 s, and the old root goes after 6 s. The waits below add up
// to 2.4, 2.6, 3.0, 4.05 and 6.05 s, each just before or after one of these steps.
TEST_F(LevelFlow, WinWithinAGroupParksTheNextLevelThenMovesOn) {
    StartAt(4, 3);
    lm->StartLevel(-2.0f);
    // A Ref turns false once its object is destroyed, so it can be tested afterwards where a raw
    // pointer could not.
    engine::Ref<engine::SceneObject> oldRoot(lm->LevelRoot());
    HitAll();
    ASSERT_EQ(lm->LevelState(), ELevelState::Succeed);
    game.Seconds(2.4f);
    EXPECT_EQ(lm->NextLevelObject(), nullptr) << "instantiated 2.5 s after the win";
    game.Seconds(0.2f);
    ASSERT_NE(lm->NextLevelObject(), nullptr);
    EXPECT_EQ(lm->NextLevelObject()->GetTransform()->Position(), engine::Vector3(100, 0, 0));
    game.Seconds(0.4f);  // 3 s after the win: the move
    EXPECT_EQ(lm->CurLevel(), LevelID(4, 4));
    EXPECT_EQ(game.Store().GetInt("Level_Mode3", -1), 4);
    EXPECT_EQ(lm->LevelRoot()->GetTransform()->Position(), engine::Vector3(0, 0, 35));
    EXPECT_TRUE(oldRoot) << "the old root scrolls away first";
    EXPECT_EQ(lm->LevelState(), ELevelState::Succeed);
    game.Seconds(1.05f);
    EXPECT_EQ(lm->LevelState(), ELevelState::Playing) << "play starts 1 s after the move";
    game.Seconds(2.0f);
    EXPECT_FALSE(oldRoot) << "destroyed 3 s after the move";
}

// The next level's balls are set when it starts, a second before play; the count over the ball
// (balls left + 1) would read one too many then, so it shows only once play has begun.
TEST_F(LevelFlow, TheBallCountWaitsForPlayOnTheNextLevel) {
    StartAt(4, 3);
    lm->StartLevel(-2.0f);
    engine::SceneObject* count = game.controlPlayer->LifeTxt()->GetGameObject();
    game.controlPlayer->HideLifeTxt();  // as the shot that won did
    HitAll();
    game.Seconds(3.05f);  // the move to 4-4: its start has set its balls
    ASSERT_EQ(lm->CurLevel(), LevelID(4, 4));
    ASSERT_EQ(lm->LevelState(), ELevelState::Succeed);
    // Now 3.55 s after the win, between the move at 3 s and play at 4 s; the 0.6 s below crosses
    // into play.
    game.Seconds(0.5f);
    EXPECT_FALSE(count->ActiveSelf()) << "shown as \"" << game.controlPlayer->LifeTxt()->Text() << "\" before play";
    game.Seconds(0.6f);
    ASSERT_EQ(lm->LevelState(), ELevelState::Playing);
    EXPECT_TRUE(count->ActiveSelf());
    EXPECT_EQ(game.controlPlayer->LifeTxt()->Text(), std::to_string(game.controlPlayer->Life() + 1));
}

// A change of group does not scroll: the old root is gone as soon as the move is made, the new one
// stands at the origin, and play begins within two frames instead of after a second.
TEST_F(LevelFlow, WinningTheFifthSubLevelStartsTheNextGroupAtTheOrigin) {
    StartAt(3, 5);
    lm->StartLevel(-2.0f);
    engine::Ref<engine::SceneObject> oldRoot(lm->LevelRoot());
    HitAll();
    game.Seconds(3.1f);
    EXPECT_EQ(lm->CurLevel(), LevelID(4, 1));
    EXPECT_EQ(game.Store().GetInt("Level_Mode3", -1), 4);
    EXPECT_FALSE(oldRoot) << "destroyed at once";
    EXPECT_EQ(lm->LevelRoot()->GetTransform()->Position(), engine::Vector3::Zero());
    game.Frames(2);
    EXPECT_EQ(lm->LevelState(), ELevelState::Playing);
}

// Running out of balls is the normal end here: the single ball's stop gives Succeed and raises no
// failure event. The diamonds added during play are then found in the game's StageDiamond.
TEST_F(LevelFlow, DiamondLevelPlaysOneBallAndEndsAsAWin) {
    StartAt(4, 5);
    lm->StartLevel(-2.0f);
    EXPECT_EQ(game.controlPlayer->Life(), 0) << "one ball, already in play";
    ASSERT_EQ(lm->SmallLevelDiamonds().size() == 3 || lm->SmallLevelDiamonds().size() == 5, true);
    lm->AddLevelDiamond(2);
    game.BallStops();
    game.Frame();
    EXPECT_EQ(lm->LevelState(), ELevelState::Succeed);
    EXPECT_TRUE(failed.empty());
    EXPECT_EQ(GameLogic::Game::Instance()->StageDiamond, 2);
    game.Frames(3);
    ASSERT_NE(lm->NextLevelObject(), nullptr) << "next level two frames later";
    // Called only after the next level has been parked, so this covers moving on with a level
    // already waiting.
    GameLogic::Game::Instance()->NextLevel();
    EXPECT_EQ(lm->CurLevel(), LevelID(5, 1));
}

// Three stops use up all the balls. Revive returns to Playing within the call, without a frame,
// and Life is 2 as at a normal start: three balls with one in play.
TEST_F(LevelFlow, ReviveGivesFreshBallsOneSpentAtOnce) {
    game.StartUp();
    lm->StartLevel(-2.0f);
    for (int i = 0; i < 3; ++i) {
        game.BallStops();
        game.Frame();
    }
    ASSERT_EQ(lm->LevelState(), ELevelState::Fail);
    GameLogic::Game::Instance()->Revive();
    EXPECT_EQ(lm->LevelState(), ELevelState::Playing);
    EXPECT_EQ(game.controlPlayer->Life(), 2);
}

// From 2-4 the restart goes to 2-1, not to the start of 2-4, so the stored group stays 2. The
// level is replaced within the call, and play begins on the next frame.
TEST_F(LevelFlow, RestartGoesBackToTheGroupsFirstSubLevel) {
    StartAt(2, 4);
    lm->StartLevel(-2.0f);
    lm->RestartLevel();
    EXPECT_EQ(lm->CurLevel(), LevelID(2, 1));
    EXPECT_EQ(game.Store().GetInt("Level_Mode3", -1), 2);
    EXPECT_EQ(lm->LevelRoot()->Name(), "Level_2_1");
    EXPECT_EQ(lm->LevelRoot()->GetTransform()->Position(), engine::Vector3::Zero());
    game.Frame();
    EXPECT_EQ(lm->LevelState(), ELevelState::Playing);
}

TEST_F(LevelFlow, SkipPassesThroughNoneToTheNextLevelAtTheOrigin) {
    StartAt(1, 2);
    lm->StartLevel(-2.0f);
    // Drops the states recorded while the level was loaded and started, so the list below holds
    // only what the skip causes.
    states.clear();
    lm->SkipLevel();
    EXPECT_EQ(lm->CurLevel(), LevelID(1, 3));
    EXPECT_EQ(lm->LevelRoot()->GetTransform()->Position(), engine::Vector3::Zero());
    game.Frame();
    EXPECT_EQ(states, (std::vector<ELevelState>{ELevelState::None, ELevelState::Playing}));
}

TEST_F(LevelFlow, ParkedNextLevelDoesNotWakeOnTheCurrentStart) {
    StartAt(0, 1);
    lm->StartLevel(-2.0f);
    HitAll();
    // 2.6 s falls between the parking at 2.5 s and the move at 3 s, the span in which the next
    // level exists but is not yet current. A target awake then could count towards the wrong
    // level.
    game.Seconds(2.6f);
    auto* parked = lm->NextLevelObject();
    ASSERT_NE(parked, nullptr);
    for (auto* t : parked->GetComponentsInChildren<LevelTarget>()) EXPECT_FALSE(t->IsWakeUp());
}

TEST_F(LevelFlow, AMissingLevelTemplateFailsTheLoadAndKeepsTheProgress) {
    LogCapture log;
    game.Store().SetInt("Level_Mode3", 4);
    game.StartUp();
    lm->StartLevel(-2.0f);
    // Set only after the first level has loaded and started, so that the skip is the load that
    // fails. The store must then still hold group 4, not the 9 of the forced level.
    lm->UseThisLvID = true;  // force a level that is not packaged
    lm->LevelID = {9, 9};
    EXPECT_THROW(lm->SkipLevel(), std::runtime_error);
    EXPECT_EQ(game.Store().GetInt("Level_Mode3", -1), 4);
    EXPECT_TRUE(log.Contains("Prefabs/Level/Level_9_9"));
}

TEST_F(LevelFlow, DiamondsLeftOnTheTableGoBackToThePool) {
    StartAt(2, 5);
    lm->StartLevel(-2.0f);
    // A copy, since the restart empties the manager's own list. The pointers stay usable after it
    // because the diamonds are recycled and not destroyed.
    auto diamonds = lm->SmallLevelDiamonds();
    ASSERT_EQ(diamonds.size(), 3u);
    game.Seconds(0.5f);
    EXPECT_NEAR(diamonds[0]->GetTransform()->LocalScale().x, 1.0f, 1e-3) << "grown to full size in 0.5 s";
    lm->RestartLevel();
    for (auto* d : diamonds) EXPECT_TRUE(d->IsRecycle);
    EXPECT_TRUE(lm->SmallLevelDiamonds().empty());
}

// Two games run one after the other on the same database file. The first is destroyed at the end
// of its block, before the second opens the store. The jump to 3-3 leaves only group 3 to read
// back, so the second game opens 3-1.
TEST(LevelFlowRelaunch, InTheMiddleOfAGroupResumesAtItsFirstSubLevel) {
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart, and the removal below clears what an
    // earlier run with the same id may have left, so the first game starts with an empty store.
    fs::path dir = fs::temp_directory_path() / ("carom-relaunch-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    {
        GameFixture first(engine::KeyValueStore::Open(dir / "prefs.db"));
        first.StartUp();
        first.levelManager->StartLevel(-2.0f);
        // Play on into group 3, sub-level 3.
        first.levelManager->SetCurLevel({3, 3});
    }
    {
        GameFixture second(engine::KeyValueStore::Open(dir / "prefs.db"));
        second.StartUp();
        EXPECT_EQ(second.levelManager->CurLevel(), LevelID(3, 1));
        EXPECT_EQ(second.levelManager->LevelRoot()->Name(), "Level_3_1");
    }
    fs::remove_all(dir);
}
