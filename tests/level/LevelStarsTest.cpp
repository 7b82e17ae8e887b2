#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "game/GameSession.h"
#include "game/SceneSetup.h"
#include "level/Solution.h"
#include "level/LevelManager.h"
#include "level/LevelStars.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/ui/Image.h"
#include "screens/GameUI_LevelPar.h"
#include "screens/PauseUI.h"
#include "screens/UIManager.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using GameLogic::LevelID;
using GameLogic::LevelStars;

namespace {

const LevelID kLevel{0, 1};

carom::Solution StoredSolution() {
    std::string error;
    auto sol = carom::Solution::Load(carom::Solution::PathFor(CAROM_SOURCE_DATA_DIR, kLevel), &error);
    EXPECT_TRUE(sol) << error;
    return sol ? *sol : carom::Solution{};
}

class LevelStarsTest : public ::testing::Test {
protected:
    using StarResult = GameLogic::StarResult;
    void SetUp() override {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        std::string error;
        ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    }
    void TearDown() override { engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR); }

    // Waits for the level to be playing with the ball ready, then plays `wasted` weak shots
    // backwards (they knock nothing over: checked) followed by the stored solution, all as touches,
    // and returns the result of the win.
    StarResult Play(carom::GameSession& s, int wasted) {
        EXPECT_TRUE(s.RunUntil([&] { return s.Driver().BallReady(); }, 600));
        carom::Solution sol = StoredSolution();
        std::vector<engine::ScriptedInput> shots;
        for (int i = 0; i < wasted; ++i) shots.push_back(carom::ShotDriver::PlanShot(s.Scene(), {0, 0, -1}, 0.6f));
        size_t wastedCount = shots.size();
        for (auto& shot : sol.shots) shots.push_back(shot);
        s.Driver().SetShots(shots, sol.waitFrames);
        if (wastedCount > 0) {
            s.RunUntil([&] { return s.Driver().ShotsFired() >= wastedCount && s.Driver().BallReady(); }, 4000);
            EXPECT_EQ(s.Levels()->HitTargetCount(), 0) << "a wasted shot knocked a pin over";
        }
        EXPECT_TRUE(s.RunUntil([&] { return s.Won(); }, 4000)) << "the level was not won";
        auto* stars = LevelStars::Instance();
        EXPECT_TRUE(stars->LastResult().has_value());
        return stars->LastResult().value_or(StarResult{});
    }
};

}  // namespace

TEST(LevelStarsRule, StarsByShotsAgainstParAndByDiamonds) {
    struct Case {
        int shots, par, stars;
    } cases[] = {{1, 1, 3}, {1, 2, 3}, {2, 2, 3}, {3, 2, 2}, {4, 2, 1}, {9, 2, 1}, {1, 0, 0}};
    for (auto c : cases) EXPECT_EQ(LevelStars::StarsFor(c.shots, c.par), c.stars) << c.shots << " shots, par " << c.par;
    struct Gems {
        int got, laid, stars;
    } gems[] = {{5, 5, 3}, {3, 5, 2}, {2, 4, 2}, {2, 5, 1}, {0, 5, 1}, {0, 0, 0}};
    for (auto g : gems) EXPECT_EQ(LevelStars::DiamondStars(g.got, g.laid), g.stars) << g.got << " of " << g.laid;
}

// Par is the stored solution's shot count; a result is stored as it rises, never lowered, and
// shown as the best on the HUD's par pill.
TEST_F(LevelStarsTest, WinsAgainstParStoreTheBestAndNeverLowerIt) {
    carom::GameSession s({kLevel, StoredSolution().seed});
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.RunUntil([&] { return s.Driver().BallReady(); }, 600));
    auto* stars = LevelStars::Instance();
    const int par = static_cast<int>(StoredSolution().shots.size());
    EXPECT_EQ(stars->Par(), par);
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    const std::string key = LevelStars::KeyFor(kLevel);
    EXPECT_EQ(key, "key_LevelStars_0_1");

    // One wasted shot: one over par, two stars, stored at once (a first result is no "new best").
    GameLogic::StarResult r = Play(s, 1);
    EXPECT_EQ(r.shots, par + 1);
    EXPECT_EQ(r.stars, 2);
    EXPECT_FALSE(r.NewBest());
    EXPECT_EQ(store->GetInt(key, 0), 2);

    // Test mode replays the same level after the win: the solution alone gives three, a new best.
    r = Play(s, 0);
    EXPECT_EQ(r.stars, 3);
    EXPECT_TRUE(r.NewBest());
    EXPECT_EQ(store->GetInt(key, 0), 3);

    // Two wasted shots: one star, and the stored three stay.
    r = Play(s, 2);
    EXPECT_EQ(r.stars, 1);
    EXPECT_EQ(r.previousBest, 3);
    EXPECT_EQ(store->GetInt(key, 0), 3);

    // The restart from the pause screen (a fresh play of the group) keeps the best, and the HUD's
    // par pill shows it. A session has no UI input, so the pause screen's restart handler stands
    // in for the tap; the back key opens the pause screen (closing the skin offer that a replayed
    // first sub-level brings first).
    ASSERT_TRUE(s.RunUntil([&] { return s.Driver().BallReady(); }, 600));
    engine::Ref<engine::SceneObject> before(s.Levels()->LevelRoot());
    for (int i = 0; i < 3 && !UIManager::Instance()->IsOpening(PauseUI::NAME); ++i) {
        UIManager::Instance()->Back();
        s.RunUntil([] { return false; }, 130);
    }
    ASSERT_TRUE(UIManager::Instance()->IsOpening(PauseUI::NAME));
    UIManager::Instance()->GetUI<PauseUI>()->BtnEvnt_Restart();
    uint64_t frames = 0;
    ASSERT_TRUE(s.RunUntil([&] { return s.Driver().BallReady() && ++frames > 2; }, 600));
    EXPECT_FALSE(before) << "the level was not restarted";
    EXPECT_EQ(stars->Shots(), 0);
    EXPECT_EQ(stars->CurrentBest(), 3);
    s.Frame();
    auto pills = s.Scene().FindObjectsOfType<GameUI_LevelPar>();
    ASSERT_EQ(pills.size(), 1u);
    for (auto& img : pills[0]->Stars) EXPECT_EQ(img->Sprite(), pills[0]->FullStar);
}

// A damaged stored value is reset with a warning naming the key when it is read (here by the
// win), and the win is stored.
TEST_F(LevelStarsTest, ADamagedStoredValueIsResetWithAWarning) {
    for (const char* bad : {"7", "two", "0"}) {
        SCOPED_TRACE(bad);
        carom::GameSession s({kLevel, StoredSolution().seed});
        ASSERT_TRUE(s.Start());
        LogCapture log;  // after start-up, which filters the log to errors
        const std::string key = LevelStars::KeyFor(kLevel);
        engine::KeyValueStore::Current()->SetString(key, bad);
        GameLogic::StarResult r = Play(s, 0);
        EXPECT_TRUE(log.Contains("stored \"key_LevelStars_0_1\""));
        EXPECT_EQ(r.previousBest, 0);
        EXPECT_EQ(r.stars, 3);
        EXPECT_EQ(engine::KeyValueStore::Current()->GetInt(key, 0), 3);
    }
}

// Without a readable stored solution a level has no par: a warning, no stars, nothing stored,
// and the level still plays and is won.
TEST_F(LevelStarsTest, ALevelWithoutAReadableSolutionHasNoPar) {
    fs::path root = fs::temp_directory_path() / "carom_stars_nopar";
    fs::create_directories(root / "Solutions");
    std::ofstream(root / "Solutions" / "Level_0_1.json") << "{\"format\": 1, \"shots\": ";
    engine::Resources::SetRoots({root, CAROM_SOURCE_DATA_DIR});
    {
        LogCapture log;
        EXPECT_EQ(LevelStars::LoadPar({77, 1}), 0);
        EXPECT_TRUE(log.Contains("Solutions/Level_77_1.json: no stored solution"));
        EXPECT_EQ(LevelStars::LoadPar(kLevel), 0);
        EXPECT_TRUE(log.Contains("Level_0_1.json: invalid JSON"));
    }
    carom::GameSession s({kLevel, StoredSolution().seed});
    ASSERT_TRUE(s.Start());
    ASSERT_TRUE(s.RunUntil([&] { return s.Driver().BallReady(); }, 600));
    EXPECT_EQ(LevelStars::Instance()->Par(), 0);
    GameLogic::StarResult r = Play(s, 0);
    EXPECT_EQ(r.stars, 0);
    EXPECT_FALSE(engine::KeyValueStore::Current()->HasKey(LevelStars::KeyFor(kLevel)));
    fs::remove_all(root);
}

// The tools' sessions keep what they read, but a solution the tools rewrite between two sessions
// (a new search found a shorter one) gives the new par.
TEST_F(LevelStarsTest, ARewrittenSolutionGivesItsNewParToTheNextSession) {
    fs::path root = fs::temp_directory_path() / ("carom_stars_repar_" + std::to_string(::getpid()));
    fs::create_directories(root / "Solutions");
    const fs::path file = carom::Solution::PathFor(root, kLevel);
    carom::Solution sol = StoredSolution();
    ASSERT_FALSE(sol.shots.empty());
    sol.shots.push_back(sol.shots.back());
    sol.shots.push_back(sol.shots.back());
    std::string error;
    ASSERT_TRUE(sol.Save(file, &error)) << error;
    engine::Resources::SetRoots({root, CAROM_SOURCE_DATA_DIR});
    engine::Resources::SetKeepLoaded(true);
    const int longer = static_cast<int>(sol.shots.size());
    EXPECT_EQ(LevelStars::LoadPar(kLevel), longer);
    EXPECT_EQ(LevelStars::LoadPar(kLevel), longer) << "kept";
    sol.shots.pop_back();
    ASSERT_TRUE(sol.Save(file, &error)) << error;
    EXPECT_EQ(LevelStars::LoadPar(kLevel), longer - 1);
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    fs::remove_all(root);
}
