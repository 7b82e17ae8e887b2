#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "game/LevelSolver.h"
#include "game/SceneSetup.h"
#include "level/Solution.h"
#include "platform/resources/Resources.h"

namespace fs = std::filesystem;

namespace {
// Every shipped level, by its file.
std::vector<fs::path> ShippedLevels() {
    std::vector<fs::path> out;
    for (auto& e : fs::directory_iterator(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/Level"))
        if (e.path().extension() == ".json") out.push_back(e.path());
    std::sort(out.begin(), out.end());
    return out;
}
}  // namespace

// Every shipped level's stored solution wins, and two replays end in the same state.
TEST(ShippedSolutions, ReplayToAWinDeterministically) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    auto levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    for (const auto& file : levels) {
        std::string stem = file.stem().string();
        int g = std::stoi(stem.substr(6, stem.find('_', 6) - 6));
        int s = std::stoi(stem.substr(stem.rfind('_') + 1));
        auto sol = carom::Solution::Load(carom::Solution::PathFor(CAROM_SOURCE_DATA_DIR, {g, s}), &error);
        ASSERT_TRUE(sol) << error;
        carom::ReplayResult first = carom::LevelSolver::Replay(*sol);
        EXPECT_TRUE(first.won) << stem << ": " << first.detail;
        carom::ReplayResult second = carom::LevelSolver::Replay(*sol);
        EXPECT_EQ(first.hash, second.hash) << stem << ": two replays ended differently";
    }
}

// The solver keeps a win of a later sub-level only if the group, played from its first sub-level
// with the stored solutions, wins too; when an earlier level's solution is missing or stale, the
// check names that level, so the solver can say why no candidate passes.
TEST(ShippedSolutions, GroupChainNamesTheEarlierLevelThatLoses) {
    std::string error;
    const fs::path data = CAROM_SOURCE_DATA_DIR;
    auto third = carom::Solution::Load(carom::Solution::PathFor(data, {0, 3}), &error);
    ASSERT_TRUE(third) << error;

    engine::Resources::SetRoot(data);
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    carom::LevelSolver::ChainResult good = carom::LevelSolver::PlaysInGame(*third);
    EXPECT_TRUE(good.won) << good.why;
    EXPECT_FALSE(good.firstLost);

    // The same data without level 0-1's solution: the bot gives 0-1 up, and the chain says so.
    char pattern[] = "/tmp/carom-chain-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const fs::path root = pattern;
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename() != "Solutions") fs::create_directory_symlink(e.path(), root / e.path().filename());
    fs::create_directory(root / "Solutions");
    for (auto& e : fs::directory_iterator(data / "Solutions"))
        if (e.path().filename() != "Level_0_1.json") fs::copy_file(e.path(), root / "Solutions" / e.path().filename());
    engine::Resources::SetRoot(root);
    carom::LevelSolver::ChainResult bad = carom::LevelSolver::PlaysInGame(*third);
    engine::Resources::SetRoot(data);
    fs::remove_all(root);
    EXPECT_FALSE(bad.won);
    ASSERT_TRUE(bad.firstLost);
    EXPECT_EQ(bad.firstLost->ToString(), "0-1");
    EXPECT_EQ(bad.why, "level 0-1 was lost");
}
