#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/LevelSolver.h"
#include "level/LevelID.h"

namespace carom {

// The figures `carom level stats` prints for one level file.
struct LevelStatsReport {
    struct Proof {
        std::string kind;
        bool proven = false;    // the search found no win with the kind made inert
        long simulations = 0;   // shots the search simulated
        int shots = 0;          // shots of the win it found when not proven
    };
    // A hazard's proof: the first-shot sample played again with the kind made inert, where it
    // must do clearly better (LevelStats::ClearlyBetter) in progress or in outright wins.
    struct GuardProof {
        std::string kind;
        bool proven = false;
        int progress = 0;  // of the sample without the kind
        int wins = 0;
    };
    std::string file;
    GameLogic::LevelID id;
    std::string title;
    std::vector<std::string> mechanics;  // prop kinds placed (LevelMechanics::Kinds)
    std::vector<std::string> needs;
    std::vector<std::string> guards;
    int solutionShots = 0;       // shots of the stored solution; 0 when there is none
    bool solutionWins = false;   // it replays to a win
    int samples = 0;             // first shots in the sample
    int progress = 0;            // of them, shots that hit a target or collect a diamond
    int wins = 0;                // of them, shots that win the level outright
    bool searched = false;       // the solver ran
    bool solved = false;         // it found a solution (within the effort cap, when there is one)
    int solvedShots = 0;
    long effort = 0;             // simulations the solver needed (or spent when it failed)
    std::vector<Proof> proofs;   // one per needed kind, when proofs ran
    std::vector<GuardProof> guardProofs;  // one per guarding kind, when proofs ran
    std::vector<std::string> problems;  // "FILE: field: problem" lines

    double ProgressFraction() const { return samples > 0 ? static_cast<double>(progress) / samples : 0.0; }
    // Every needed and guarding kind is proven, and there is no problem.
    bool Passes() const;
    std::string ToText() const;
    nlohmann::json ToJson() const;
};

// Measures a level: its mechanics and stored solution; a difficulty figure, the share of a fixed
// sample of first shots that makes progress and how many win outright; the solver's effort; and
// for each kind the level needs, a search with that kind made inert (LevelMechanics), which must
// fail; for each kind it says guards its goals, the sample with that kind made inert, which must
// do clearly better. Every shot goes through the real touch input of a headless game; simulations are spread
// over forked workers and every figure is the same whatever their number.
//
// The level is played from a copy in a temporary data root laid over the file's own data root
// (when it lies in ".../Prefabs/Level/") and the shipped data, so a changed file is measured as
// it is; the stored solution is looked up in those roots in the same order.
class LevelStats {
public:
    struct Options {
        int jobs = 1;
        bool search = true;   // run the solver for its effort
        long effortCap = 0;   // the effort search gives up after this many simulations (0: never)
        bool proofs = true;   // prove the needed kinds (a thorough search per kind)
    };

    // The sample: 72 directions 5° apart, each at pulls 1, 2, 3 and 4 (288 first shots).
    static std::vector<Aim> SampleAims();
    // A guard is proven when removing it raises the sample's count (progress or outright wins)
    // from `with` to `without` by at least 3 shots and at least a tenth of `with`.
    static bool ClearlyBetter(int with, int without);

    static LevelStatsReport Measure(const std::filesystem::path& file, const Options& options);
};

}  // namespace carom
