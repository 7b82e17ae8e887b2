#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "level/Solution.h"
#include "level/LevelID.h"

namespace carom {

class WorkerPool;

struct ReplayResult {
    bool won = false;
    int shots = 0;      // shots played
    uint64_t hash = 0;  // state hash at the end
    std::string detail;  // what happened, for messages
};

// How a list of shots played from a fresh start ended: when the level ended, or when the ball
// after the last shot was ready to be aimed again.
struct ShotOutcome {
    bool won = false;
    bool lost = false;
    int score = 0;      // targets hit, or diamonds collected on a diamond level
    uint64_t hash = 0;  // state hash at the end
};

// A shot before it is turned into touches: the horizontal direction in degrees (0 = +z, the far
// edge; 90 = +x) and the pull length after the ball's drag factor (0.5 < pull <= 4).
struct Aim {
    float angle = 0.0f;
    float drag = 0.0f;
};

// Searches shots with the headless game, through the real input path, until the level is won
// within its balls (a diamond level: its one ball collects every diamond).
//
// The search is a beam search over the balls a level starts with (GameParams.PlayerDefaultLife;
// one on a diamond level), never the skill's extra balls or a revive. From each kept state it
// tries, in this order: direct aims at what is left (targets, or the diamonds of a diamond level)
// with small offsets, one-cushion banks off each fence and off both faces of every inner wall,
// two-cushion banks off each ordered pair of fences, and a sweep of every direction in `sweepStep`
// steps; each aim at the listed pulls. Of the shots that hit something new, the `beamWidth` best
// distinct end states (most hits first, then search order) go on to the next ball. A win is
// accepted at once; when `robust`, it must also win with its aim nudged slightly (±0.25°, ±0.6°,
// ±3% pull), so that a replay survives tiny differences, and it must win where the game plays it,
// after the group's earlier levels. Two-cushion banks off inner walls are left to the sweep.
class LevelSolver {
public:
    using Progress = std::function<void(const std::string&)>;
    struct Options {
        int beamWidth = 3;
        bool robust = true;
        float sweepStep = 3.0f;                  // degrees between the sweep's directions
        std::vector<float> pulls{4.0f, 3.0f, 2.2f};  // tried at every aim
        long maxSimulations = 0;  // the search gives up after this many (0: never)
        // A wider search for proofs: more states kept, a finer sweep, more pulls; any win counts.
        static Options Thorough();
    };
    struct Result {
        std::optional<Solution> solution;
        // Shots simulated until the solution was found (or until the search gave up), counted in
        // search order: the same whatever the number of worker processes.
        long simulations = 0;
    };

    static Result Search(GameLogic::LevelID level, const Options& options, const WorkerPool& pool, const Progress& progress);
    // Search with the default options, in this process.
    static std::optional<Solution> Solve(GameLogic::LevelID level, const Progress& progress);

    // Plays each shot list from a fresh start (seed `seed`), spread over the pool's workers.
    static std::vector<ShotOutcome> SimulateMany(GameLogic::LevelID level, uint32_t seed,
                                                 const std::vector<std::vector<engine::ScriptedInput>>& shotLists,
                                                 const WorkerPool& pool);
    // Plays `shots` from a fresh start and turns each aim into the touches that shoot it from where
    // the next ball waits; nullopt when that ball never becomes ready.
    static std::optional<std::vector<engine::ScriptedInput>> PlanAims(GameLogic::LevelID level, uint32_t seed,
                                                                      const std::vector<engine::ScriptedInput>& shots,
                                                                      const std::vector<Aim>& aims);

    // Plays the group of `candidate`'s level from its first sub-level as the game does (the stored
    // solutions for the earlier sub-levels, then `candidate`).
    struct ChainResult {
        bool won = false;                             // every level of the chain was won
        std::optional<GameLogic::LevelID> firstLost;  // the first level lost or given up
        std::string why;                              // for a chain not won: what went wrong
    };
    static ChainResult PlaysInGame(const Solution& candidate);
    // Plays a stored solution on its level from a fresh start.
    static ReplayResult Replay(const Solution& solution);

    static constexpr int WaitFrames = 20;
    static constexpr int FramesPerShot = 60 * 14;
};

}  // namespace carom
