#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "game/DifficultyBands.h"
#include "game/LevelStats.h"
#include "game/SceneSetup.h"
#include "platform/resources/Resources.h"

namespace fs = std::filesystem;

namespace {

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/Level"))
        if (e.path().extension() == ".json") out.push_back(e.path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

// Every shipped level stays inside its group's difficulty band: its share of first shots that
// make progress, of those that win outright, and the solver's effort, which only has to reach the
// band's minimum (so the search stops there). Its "needs" list is well-formed; the proofs
// themselves, a thorough search per needed kind, are `carom level stats --check`'s
// (tools/levels/make_level_table.py), too long for the suite at a hundred levels.
TEST(ShippedLevelDifficulty, EveryLevelFitsItsGroupsBand) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    auto bands = carom::DifficultyBands::Load(fs::path(CAROM_SOURCE_DATA_DIR) / "Settings/DifficultyBands.json", &error);
    ASSERT_TRUE(bands) << error;
    auto levels = ShippedLevels();
    ASSERT_FALSE(levels.empty());
    std::vector<carom::LevelStatsReport> reports;
    for (const auto& level : levels) {
        fs::path file = fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/Level" / (level + ".json");
        int group = std::stoi(level.substr(6, level.find('_', 6) - 6));
        const auto* band = bands->ForGroup(group);
        ASSERT_TRUE(band) << level << ": no band for group " << group;
        carom::LevelStats::Options options;
        options.jobs = 2;
        options.proofs = false;
        options.search = band->minEffort > 0;
        options.effortCap = band->minEffort;
        auto r = carom::LevelStats::Measure(file, options);
        EXPECT_EQ(r.samples, 288) << level;
        EXPECT_TRUE(r.solutionWins) << level << ": the stored solution does not win";
        for (const auto& p : r.problems) ADD_FAILURE() << p;
        for (const auto& p : bands->Check(r)) ADD_FAILURE() << p;
        reports.push_back(std::move(r));
    }
    // Across the levels of each group: its mean difficulty and its order.
    for (const auto& p : bands->CheckGroups(reports)) ADD_FAILURE() << p;
}

// The rules over a whole group: the mean progress of its ordinary levels in its window, those
// levels no easier from one sub-level to the next; the diamond level is left out, and a group
// not measured in full is not judged.
TEST(DifficultyBands, JudgesWholeGroupsByTheirMeanAndOrder) {
    fs::path file = fs::temp_directory_path() / ("carom-bands-groups-" + std::to_string(::getpid()) + ".json");
    {
        std::ofstream out(file);
        out << R"({"format": 1, "groups": [)";
        for (int g = 0; g < carom::DifficultyBands::GroupCount; ++g)
            out << (g ? ", " : "") << R"({"group": )" << g << R"(, "progress": [0, 1], "maxWins": 1, "minEffort": 0)"
                << (g <= 1 ? (g == 0 ? R"(, "meanProgress": [0.2, 0.4]})" : R"(, "meanProgress": [0.1, 0.2]})") : "}");
        out << "]}";
    }
    std::string error;
    auto bands = carom::DifficultyBands::Load(file, &error);
    fs::remove(file);
    ASSERT_TRUE(bands) << error;
    auto group = [](int g, std::vector<int> progress) {  // out of 100 shots, sub-levels 1 on
        std::vector<carom::LevelStatsReport> out;
        for (size_t i = 0; i < progress.size(); ++i) {
            carom::LevelStatsReport r;
            r.id = {g, static_cast<int>(i) + 1};
            r.file = "L" + std::to_string(g) + "_" + std::to_string(i + 1);
            r.samples = 100;
            r.progress = progress[i];
            out.push_back(r);
        }
        return out;
    };
    struct Case {
        std::vector<carom::LevelStatsReport> reports;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {group(0, {35, 30, 25, 20, 90}), {}},  // the diamond level (0-5) counts for neither rule
        {group(1, {19, 18, 15, 12, 11}), {}},
        {group(0, {30, 35, 25, 20, 0}),
         {"L0_1: group: 0-2 (progress 0.350) is easier than 0-1 before it (0.300): order the group by difficulty"}},
        {group(0, {15, 15, 15, 15, 15}),
         {"L0_1: group: mean progress 0.1500 of group 0 is outside its window [0.2, 0.4): too hard for its place"}},
        {group(1, {25, 20, 20, 20, 20}),
         {"L1_1: group: mean progress 0.2100 of group 1 is outside its window [0.1, 0.2): too easy for its place"}},
        {group(0, {10, 10, 10, 10}), {}},        // four of five levels measured: not judged
        {group(2, {1, 50, 1, 50, 1}), {}},      // no window: not judged
    };
    for (const auto& c : cases) EXPECT_EQ(bands->CheckGroups(c.reports), c.problems);
}

// A bands file that does not rise, or is malformed, is refused with a line naming the field.
TEST(DifficultyBands, RefusesBandsThatDoNotRise) {
    auto groups = [](const std::string& patch, int at) {
        std::string s = R"({"format": 1, "groups": [)";
        for (int g = 0; g < carom::DifficultyBands::GroupCount; ++g) {
            std::string row = g == at ? patch
                                      : R"({"group": )" + std::to_string(g) + R"(, "progress": [0.01, 0.5], "maxWins": 0.2, "minEffort": 10})";
            s += (g ? ", " : "") + row;
        }
        return s + "]}";
    };
    struct Case {
        std::string text;
        const char* error;  // empty: loads
    };
    const Case cases[] = {
        {groups("", -1), ""},  // flat bands rise, if only just
        {groups(R"({"group": 3, "progress": [0.01, 0.6], "maxWins": 0.2, "minEffort": 10})", 3),
         "groups[3].progress: is easier than group 2's (the bands must rise)"},
        {groups(R"({"group": 3, "progress": [0.01, 0.5], "maxWins": 0.3, "minEffort": 10})", 3),
         "groups[3].maxWins: is above group 2's (the bands must rise)"},
        {groups(R"({"group": 3, "progress": [0.01, 0.5], "maxWins": 0.2, "minEffort": 5})", 3),
         "groups[3].minEffort: is below group 2's (the bands must rise)"},
        {groups(R"({"group": 4, "progress": [0.01, 0.5], "maxWins": 0.2, "minEffort": 10})", 3), "groups[3].group: expected 3"},
        {groups(R"({"group": 3, "progress": [0.01, 0.5], "maxWins": 0.2, "minEffort": 10, "meanProgress": [0.3, 0.2]})", 3),
         "groups[3].meanProgress: expected [min, max), fractions from 0 to 1 with min < max"},
        {groups(R"({"group": 3, "progress": [0.5, 0.01], "maxWins": 0.2, "minEffort": 10})", 3),
         "groups[3].progress: expected [min, max], fractions from 0 to 1 with min <= max"},
        {R"({"format": 1, "groups": []})", "groups: expected a list of 20 groups"},
        {R"({"format": 2})", "format: expected 1"},
    };
    fs::path file = fs::temp_directory_path() / ("carom-bands-" + std::to_string(::getpid()) + ".json");
    for (const auto& c : cases) {
        std::ofstream(file) << c.text;
        std::string error;
        auto b = carom::DifficultyBands::Load(file, &error);
        if (std::string(c.error).empty()) {
            EXPECT_TRUE(b) << error;
        } else {
            EXPECT_FALSE(b);
            EXPECT_EQ(error, file.string() + ": " + c.error);
        }
    }
    fs::remove(file);
}
