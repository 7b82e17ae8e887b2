#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace carom {

struct LevelStatsReport;

// The difficulty each group of levels is laid out to, from data/Settings/DifficultyBands.json:
//
//   {"format": 1, "groups": [{"group": 0, "progress": [0.05, 0.6], "maxWins": 0.3, "minEffort": 0,
//                             "meanProgress": [0.2, 0.4]}, ...]}
//
// one entry per group 0..19, in order. For each level of the group, `progress` bounds the share of
// the sample's first shots that make progress (LevelStats), `maxWins` the share that wins
// outright, and `minEffort` the solver's simulations before it finds a solution. `meanProgress`
// (optional) is the window [min, max) of the group's mean progress over its ordinary levels (a
// diamond level counts diamonds, not pins, and is left out). The bands rise across the groups: the
// progress bounds and maxWins never grow from one group to the next, minEffort never falls, and a
// group's mean window lies at or below the previous group's; Load refuses a file where they do.
class DifficultyBands {
public:
    struct Band {
        int group = 0;
        double progressMin = 0.0;
        double progressMax = 1.0;
        double maxWins = 1.0;
        long minEffort = 0;
        bool hasMean = false;
        double meanMin = 0.0;
        double meanMax = 1.0;
    };
    static constexpr int GroupCount = 20;

    // Nullopt with `error` = "FILE: field: problem" on a missing or malformed file.
    static std::optional<DifficultyBands> Load(const std::filesystem::path& file, std::string* error);
    // The band of `group`, or null past the last group.
    const Band* ForGroup(int group) const;
    // The report's figures outside its group's band, as "FILE: band: problem" lines. The effort
    // bound applies only when the solver ran.
    std::vector<std::string> Check(const LevelStatsReport& report) const;
    // The rules over whole groups, for every group with a mean window whose five levels are all
    // among `reports`:
    // the mean progress of its ordinary levels lies in its window, and those levels get no
    // easier from one sub-level to the next. "FILE: group: problem" lines (FILE: the group's
    // first level).
    std::vector<std::string> CheckGroups(const std::vector<LevelStatsReport>& reports) const;

private:
    std::vector<Band> _bands;
};

}  // namespace carom
