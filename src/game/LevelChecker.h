#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "level/LevelID.h"

namespace carom {

// Checks packaged level files: JSON and prefab schema, the start marker, the identity against the
// file name, diamond paths, pieces' own checks (paired gates...), the arena bounds, and a settle
// test (no target moves or falls in three seconds untouched). Each problem is one line
// "FILE: node/path: field: problem".
class LevelChecker {
public:
    struct Options {
        float settleSeconds = 3.0f;
        float settleTolerance = 0.02f;  // units a resting target may drift
        bool requireSolution = false;   // a stored solution must replay to a win
    };

    static constexpr float ArenaHalfWidth = 7.5f;
    static constexpr float ArenaHalfLength = 13.0f;

    explicit LevelChecker(Options options) : _options(options) {}

    // Checks one file; appends problems, returns true when there were none.
    bool CheckFile(const std::filesystem::path& file, std::vector<std::string>& problems) const;
    // Expands directories to their Level_*.json files (recursively), sorted.
    static std::vector<std::filesystem::path> Expand(const std::vector<std::string>& args, std::vector<std::string>& problems);

private:
    void CheckSolution(const std::filesystem::path& file, GameLogic::LevelID id, std::vector<std::string>& problems) const;
    Options _options;
};

}  // namespace carom
