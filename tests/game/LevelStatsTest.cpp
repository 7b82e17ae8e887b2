#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "game/LevelStats.h"
#include "game/SceneSetup.h"
#include "platform/resources/Resources.h"
#include "support/RunProcess.h"

namespace {

std::vector<nlohmann::json> JsonLines(const std::string& out) {
    std::vector<nlohmann::json> v;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) v.push_back(nlohmann::json::parse(line));
    return v;
}

}  // namespace

// The proof of a needed prop: a pin boxed in by walls falls only to the bomb's blast, so with the
// bomb removed the search finds nothing; a pin in the open is won without the bomb it claims to
// need, which --check reports with exit 1. The figures do not depend on the number of workers.
TEST(LevelStatsCommand, ProvesNeededPropsAndReportsAFailedProof) {
    const std::string bin = CAROM_BINARY_PATH;
    const std::string dir = std::string(CAROM_TEST_FIXTURES_DIR) + "/stats/Prefabs/Level";
    auto r = RunProcess(bin + " level stats --json --check --jobs 2 " + dir);
    EXPECT_EQ(r.code, 1) << r.out;
    auto lines = JsonLines(r.out);
    ASSERT_EQ(lines.size(), 2u) << r.out;

    const auto& boxed = lines[0];
    EXPECT_EQ(boxed["level"], nlohmann::json::parse("[3, 1]"));
    EXPECT_EQ(boxed["mechanics"], nlohmann::json::parse(R"(["Bomb", "NormalWall"])"));
    EXPECT_EQ(boxed["samples"], 288);
    EXPECT_GT(boxed["progress"].get<int>(), 0);
    EXPECT_LE(boxed["wins"].get<int>(), boxed["progress"].get<int>());
    EXPECT_EQ(boxed["solved"], true);
    EXPECT_EQ(boxed["solutionShots"], 0);  // the fixture root stores none
    ASSERT_EQ(boxed["proofs"].size(), 1u);
    EXPECT_EQ(boxed["proofs"][0]["kind"], "Bomb");
    EXPECT_EQ(boxed["proofs"][0]["proven"], true);
    EXPECT_GT(boxed["proofs"][0]["simulations"].get<int>(), 100);
    EXPECT_TRUE(boxed["problems"].empty()) << boxed.dump();

    const auto& open = lines[1];
    ASSERT_EQ(open["proofs"].size(), 1u);
    EXPECT_EQ(open["proofs"][0]["proven"], false);
    EXPECT_NE(open["problems"].dump().find("Level_7_1.json: needs: \\\"Bomb\\\": the level is won without it"), std::string::npos)
        << open["problems"].dump();

    auto single = RunProcess(bin + " level stats --json --jobs 1 " + dir + "/Level_3_1.json");
    EXPECT_EQ(single.code, 0) << single.out;
    auto one = JsonLines(single.out);
    ASSERT_EQ(one.size(), 1u);
    for (const char* field : {"progress", "wins", "effort", "proofs"}) EXPECT_EQ(one[0][field], boxed[field]) << field;
}

// Bad input: a flag it does not know, a job count that is not a number, a missing file.
TEST(LevelStatsCommand, RejectsBadArguments) {
    const std::string bin = CAROM_BINARY_PATH;
    struct Case {
        const char* args;
        int code;
        const char* says;
    };
    const Case cases[] = {
        {"--fastest", 2, "--fastest: unknown option of level stats"},
        {"--jobs zero", 2, "--jobs: expected a whole number of at least 1, got \"zero\""},
        {"/no/such/Level_1_1.json", 1, "/no/such/Level_1_1.json: no such file or directory"},
    };
    for (const auto& c : cases) {
        auto r = RunProcess(bin + " level stats " + c.args + " 2>&1");
        EXPECT_EQ(r.code, c.code) << c.args;
        EXPECT_NE(r.out.find(c.says), std::string::npos) << r.out;
    }
}

// The effort search stops at its cap: the boxed pin falls to the seventh simulation, so a cap of
// three finds nothing after three, and a cap of ten finds it after seven.
TEST(LevelStats, EffortSearchStopsAtItsCap) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    const std::string file = std::string(CAROM_TEST_FIXTURES_DIR) + "/stats/Prefabs/Level/Level_3_1.json";
    carom::LevelStats::Options options;
    options.proofs = false;
    struct Case {
        long cap;
        bool solved;
        long effort;
    };
    for (const Case& c : {Case{3, false, 3}, Case{10, true, 7}}) {
        options.effortCap = c.cap;
        auto r = carom::LevelStats::Measure(file, options);
        EXPECT_EQ(r.solved, c.solved) << "cap " << c.cap;
        EXPECT_EQ(r.effort, c.effort) << "cap " << c.cap;
        EXPECT_TRUE(r.proofs.empty());
    }
}

// A hazard's guard is proven by the sample played without it: a whirlpool on the straight line to
// the pins swallows shots that make progress once it is gone; one in a far corner guards nothing,
// which is a problem of the level.
TEST(LevelStats, GuardIsProvenOnlyWhenTheSampleDoesClearlyBetterWithoutIt) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    const std::string dir = std::string(CAROM_TEST_FIXTURES_DIR) + "/guards/Prefabs/Level/";
    carom::LevelStats::Options options;
    options.jobs = 2;
    options.search = false;

    auto guarded = carom::LevelStats::Measure(dir + "Level_5_1.json", options);
    ASSERT_EQ(guarded.guardProofs.size(), 1u);
    EXPECT_EQ(guarded.guardProofs[0].kind, "Whirlpool");
    EXPECT_TRUE(guarded.guardProofs[0].proven);
    EXPECT_GE(guarded.guardProofs[0].progress, guarded.progress + 3);
    EXPECT_TRUE(guarded.Passes()) << guarded.ToText();

    auto corner = carom::LevelStats::Measure(dir + "Level_5_2.json", options);
    ASSERT_EQ(corner.guardProofs.size(), 1u);
    EXPECT_FALSE(corner.guardProofs[0].proven);
    EXPECT_FALSE(corner.Passes());
    ASSERT_EQ(corner.problems.size(), 1u);
    EXPECT_NE(corner.problems[0].find("Level_5_2.json: guards: \"Whirlpool\": removing it does not clearly help"),
              std::string::npos)
        << corner.problems[0];

    options.proofs = false;  // --fast: no proofs at all
    EXPECT_TRUE(carom::LevelStats::Measure(dir + "Level_5_2.json", options).guardProofs.empty());
}

// The margin: at least 3 more shots and at least a tenth more.
TEST(LevelStats, ClearlyBetterNeedsThreeShotsAndATenth) {
    struct Case {
        int with, without;
        bool better;
    };
    for (const Case& c : {Case{0, 2, false}, Case{0, 3, true}, Case{40, 43, false}, Case{40, 44, true}, Case{12, 15, true},
                          Case{5, 3, false}})
        EXPECT_EQ(carom::LevelStats::ClearlyBetter(c.with, c.without), c.better) << c.with << " -> " << c.without;
}
