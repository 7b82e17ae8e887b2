#pragma once
#include <functional>
#include <optional>
#include <string>

#include "game/Solution.h"
#include "level/LevelID.h"

namespace carom {

struct ReplayResult {
    bool won = false;
    int shots = 0;      // shots played
    uint64_t hash = 0;  // state hash at the end
    std::string detail;  // what happened, for messages
};

// Searches shots with the headless game, through the real input path, until the level is won
// within its balls. Greedy per ball: direct and banked aims at what is left (targets, or the
// diamonds of a diamond level), then a sweep of directions, each at a few pull lengths; a winning
// shot must also win when its aim is nudged slightly, so that a replay survives tiny differences.
class LevelSolver {
public:
    using Progress = std::function<void(const std::string&)>;
    static std::optional<Solution> Solve(GameLogic::LevelID level, const Progress& progress);
    // Plays the group of `candidate`'s level from its first sub-level as the game does (the stored
    // solutions for the earlier sub-levels, then `candidate`); true if every level is won.
    static bool PlaysInGame(const Solution& candidate);
    // Plays a stored solution on its level from a fresh start.
    static ReplayResult Replay(const Solution& solution);
};

}  // namespace carom
