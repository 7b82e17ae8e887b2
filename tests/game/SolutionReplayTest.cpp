#include <gtest/gtest.h>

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
