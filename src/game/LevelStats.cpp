/*
 * Turns one level file into a LevelStatsReport and formats that report as text or JSON. Measure
 * fills the report in stages: file name, JSON document, mechanics and goals, stored solution,
 * first-shot sample, solver effort, then the proofs. Each stage adds to the same report and to its
 * problems list, which Passes reads at the end. The guard proofs compare against the sample taken
 * on the unchanged level, so that sample has to come first. Each variant of the level is put in
 * place by a LevelOverlay that lives as long as the plays that need it.
 */
#include "game/LevelStats.h"

#include <fstream>
#include <regex>
#include <sstream>

#include <fmt/format.h>

#include "game/LevelMechanics.h"
#include "game/LevelOverlay.h"
#include "level/Solution.h"
#include "game/WorkerPool.h"
#include "level/LevelManager.h"
#include "platform/core/ParseNumber.h"
#include "platform/resources/Resources.h"

namespace carom {

namespace fs = std::filesystem;

namespace {

std::string Join(const std::vector<std::string>& v, const char* sep) {
    std::string out;
    for (const auto& s : v) out += (out.empty() ? "" : sep) + s;
    return out;
}

}  // namespace

// Directions run from 0 to 355 degrees, since 360 would repeat 0. The four pulls of one direction
// stay next to each other.
std::vector<Aim> LevelStats::SampleAims() {
    std::vector<Aim> out;
    for (int a = 0; a < 72; ++a)
        for (float pull : {1.0f, 2.0f, 3.0f, 4.0f}) out.push_back({a * 5.0f, pull});
    return out;
}

// Integer arithmetic avoids rounding at the tenth. Up to `with` = 30 the floor of 3 decides, above
// it the tenth does: from 45, a rise of 4 fails (40 < 45) and a rise of 5 passes (50 >= 45). From
// 0, a rise of 3 is enough.
bool LevelStats::ClearlyBetter(int with, int without) {
    int rise = without - with;
    return rise >= 3 && 10 * rise >= with;
}

// Empty proof lists pass, so a report made with proofs turned off is judged by its problems alone.
bool LevelStatsReport::Passes() const {
    if (!problems.empty()) return false;
    for (const auto& p : proofs)
        if (!p.proven) return false;
    for (const auto& p : guardProofs)
        if (!p.proven) return false;
    return true;
}

std::string LevelStatsReport::ToText() const {
    std::string s = fmt::format("{}: \"{}\"\n", file, title);
    s += fmt::format("  mechanics: {}\n", mechanics.empty() ? "none" : Join(mechanics, ", "));
    // Zero shots is read as no stored solution, which is also how the report looks when the
    // solution file could not be loaded.
    s += solutionShots > 0 ? fmt::format("  solution: {} shots{}\n", solutionShots, solutionWins ? "" : " (does not win)")
                           : std::string("  solution: none stored\n");
    s += fmt::format("  first shots: {} of {} make progress ({:.1f}%), {} win outright\n", progress, samples,
                     100.0 * ProgressFraction(), wins);
    if (searched)
        s += solved ? fmt::format("  solver: solved in {} shots after {} simulations\n", solvedShots, effort)
                    : fmt::format("  solver: no solution in {} simulations\n", effort);
    for (const auto& p : proofs)
        s += p.proven ? fmt::format("  needs {}: proven (without it, no win in {} simulations)\n", p.kind, p.simulations)
                      : fmt::format("  needs {}: NOT PROVEN (without it, won in {} shots after {} simulations)\n", p.kind,
                                    p.shots, p.simulations);
    // GuardProof keeps no sample count of its own, so the count of the unchanged level's sample
    // serves as the total here.
    for (const auto& p : guardProofs)
        s += fmt::format("  guards {}: {} (without it, {} of {} make progress, {} win outright)\n", p.kind,
                         p.proven ? "proven" : "NOT PROVEN", p.progress, samples, p.wins);
    for (const auto& p : problems) s += "  " + p + "\n";
    return s;
}

nlohmann::json LevelStatsReport::ToJson() const {
    nlohmann::json j;
    j["file"] = file;
    j["level"] = {id.FirID, id.SecID};
    j["title"] = title;
    j["mechanics"] = mechanics;
    j["needs"] = needs;
    j["guards"] = guards;
    j["solutionShots"] = solutionShots;
    j["solutionWins"] = solutionWins;
    j["samples"] = samples;
    j["progress"] = progress;
    j["progressFraction"] = ProgressFraction();
    j["wins"] = wins;
    // These keys are left out when the solver did not run, so a reader must check `searched` by
    // their presence and not take a zero for a result.
    if (searched) {
        j["solved"] = solved;
        j["solvedShots"] = solvedShots;
        j["effort"] = effort;
    }
    // Set to an array first, so that a report without proofs still writes an empty list instead of
    // lacking the key.
    j["proofs"] = nlohmann::json::array();
    for (const auto& p : proofs)
        j["proofs"].push_back({{"kind", p.kind}, {"proven", p.proven}, {"simulations", p.simulations}, {"shots", p.shots}});
    j["guardProofs"] = nlohmann::json::array();
    for (const auto& p : guardProofs)
        j["guardProofs"].push_back({{"kind", p.kind}, {"proven", p.proven}, {"progress", p.progress}, {"wins", p.wins}});
    j["problems"] = problems;
    return j;
}

LevelStatsReport LevelStats::Measure(const fs::path& file, const Options& options) {
    LevelStatsReport r;
    r.file = file.string();
    // Records the problem and returns a copy of the report as filled so far, so `return fail(...)`
    // ends the measurement but keeps the earlier findings.
    auto fail = [&](const std::string& field, const std::string& problem) {
        r.problems.push_back(r.file + ": " + (field.empty() ? "" : field + ": ") + problem);
        return r;
    };
    static const std::regex kName(R"(Level_(\d+)_([1-5]))");
    std::smatch m;
    // Must be a named string that outlives `m`, because the match holds iterators into it.
    std::string stem = file.stem().string();
    int group = 0;
    // The match is tested first, as m[1] is only meaningful after it succeeds. The digits can
    // still be too long for an int, hence the second test. "Level_12_3" gives group 12 and
    // sub-level 3.
    if (!std::regex_match(stem, m, kName) || !engine::ParseNumber(m[1].str(), group))
        return fail("", "file name must be Level_<group>_<1..5>.json with a group that fits an int");
    r.id = {group, m[2].str()[0] - '0'};

    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("", "cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {
        return fail("", std::string("invalid JSON: ") + e.what());
    }
    if (!doc.is_object()) return fail("", "expected a prefab document");
    if (doc.contains("title") && doc["title"].is_string()) r.title = doc["title"].get<std::string>();
    r.mechanics = LevelMechanics::Kinds(doc);
    std::string error;
    // When the list cannot be read, `needs` stays empty and no proof runs for it. The problem
    // lines come from CheckNeeds, not from `error`; guards work the same way.
    if (auto needs = LevelMechanics::Needs(doc, &error)) r.needs = *needs;
    for (const auto& p : LevelMechanics::CheckNeeds(doc)) r.problems.push_back(r.file + ": needs: " + p);
    if (auto guards = LevelMechanics::Guards(doc, &error)) r.guards = *guards;
    for (const auto& p : LevelMechanics::CheckGuards(doc)) r.problems.push_back(r.file + ": guards: " + p);

    const fs::path fileRoot = LevelOverlay::DataRootOf(file);
    WorkerPool pool(options.jobs);
    // Copied before the first overlay is built, so the solution path below uses the root that held
    // at this point.
    const fs::path shipped = engine::Resources::Root();
    // Plays the first-shot sample on the level as the overlay in place has it.
    auto sample = [&](int& samples, int& progress, int& wins) {
        // The empty shot list means the aims are planned for the level's first ball. On failure
        // the counters are left untouched and the caller decides what that means.
        auto scripts = LevelSolver::PlanAims(r.id, 1, {}, SampleAims());
        if (!scripts) return false;
        std::vector<std::vector<engine::ScriptedInput>> lists;
        // One list per aim, so each shot is played from its own fresh start and not after the
        // others.
        for (auto& s : *scripts) lists.push_back({s});
        samples = progress = wins = 0;
        for (const ShotOutcome& o : LevelSolver::SimulateMany(r.id, 1, lists, pool)) {
            ++samples;
            if (o.score > 0) ++progress;
            // Counted independently of progress: a winning shot that scored is in both figures.
            if (o.won) ++wins;
        }
        return true;
    };
    {
        // Stays in place for the replay, the sample and the effort search, which all must play the
        // document just read. The enclosing block ends its life before the proof loops build
        // theirs.
        LevelOverlay overlay(fileRoot, stem, doc);
        std::optional<Solution> sol;
        // A level in a data root of its own has its solutions there; any other file is a copy of
        // a shipped level.
        fs::path solutionFile = Solution::PathFor(fileRoot.empty() ? shipped : fileRoot, r.id);
        // A missing solution file is no problem in itself; solutionShots just stays 0. A solution
        // that fails to load or to win is reported, and measuring goes on.
        if (fs::exists(solutionFile)) {
            sol = Solution::Load(solutionFile, &error);
            if (!sol) r.problems.push_back(error);
        }
        if (sol) {
            r.solutionShots = static_cast<int>(sol->shots.size());
            ReplayResult replay = LevelSolver::Replay(*sol);
            r.solutionWins = replay.won;
            if (!replay.won) r.problems.push_back(r.file + ": solution: the stored solution does not win (" + replay.detail + ")");
        }

        // Without a baseline sample the guards have nothing to be compared with, so the search and
        // the proofs are skipped too.
        if (!sample(r.samples, r.progress, r.wins)) return fail("", "the level could not be started");

        if (options.search) {
            LevelSolver::Options search;
            search.maxSimulations = options.effortCap;
            LevelSolver::Result found = LevelSolver::Search(r.id, search, pool, nullptr);
            r.searched = true;
            r.solved = found.solution.has_value();
            r.solvedShots = r.solved ? static_cast<int>(found.solution->shots.size()) : 0;
            r.effort = found.simulations;
        }
    }
    if (!options.proofs) return r;
    // The proofs: the thorough search, where any win without the kind disproves the need.
    for (const auto& kind : r.needs) {
        auto provable = LevelMechanics::ProvableKinds();
        // A kind that is not provable gets neither a proof nor a problem, so it does not affect
        // Passes.
        if (std::find(provable.begin(), provable.end(), kind) == provable.end()) continue;
        LevelOverlay overlay(fileRoot, stem, LevelMechanics::WithoutKind(doc, kind));
        // effortCap is not applied here; it limits the effort search only.
        LevelSolver::Result found = LevelSolver::Search(r.id, LevelSolver::Options::Thorough(), pool, nullptr);
        LevelStatsReport::Proof p;
        p.kind = kind;
        // Proven means that this search found no win, so the claim reaches as far as the states
        // and aims it tried.
        p.proven = !found.solution;
        p.simulations = found.simulations;
        p.shots = found.solution ? static_cast<int>(found.solution->shots.size()) : 0;
        r.proofs.push_back(p);
        if (!p.proven)
            r.problems.push_back(fmt::format("{}: needs: \"{}\": the level is won without it ({} shots)", r.file, kind, p.shots));
    }
    // A hazard cannot be needed (it only takes balls away); it guards when the sample does clearly
    // better without it.
    for (const auto& kind : r.guards) {
        auto provable = LevelMechanics::ProvableKinds();
        if (std::find(provable.begin(), provable.end(), kind) == provable.end()) continue;
        LevelOverlay overlay(fileRoot, stem, LevelMechanics::WithoutKind(doc, kind));
        LevelStatsReport::GuardProof p;
        p.kind = kind;
        int samples = 0;
        // No GuardProof is stored in this case; the problem line alone makes Passes fail.
        if (!sample(samples, p.progress, p.wins)) {
            r.problems.push_back(fmt::format("{}: guards: \"{}\": the level without it could not be started", r.file, kind));
            continue;
        }
        // Either figure suffices. With progress 100 -> 109 and wins 4 -> 7, progress falls short
        // (90 < 100), but the wins rise by 3 and 30 >= 4, so the guard is proven.
        p.proven = LevelStats::ClearlyBetter(r.progress, p.progress) || LevelStats::ClearlyBetter(r.wins, p.wins);
        r.guardProofs.push_back(p);
        if (!p.proven)
            r.problems.push_back(fmt::format(
                "{}: guards: \"{}\": removing it does not clearly help the first shots (progress {} -> {}, outright wins {} -> {})",
                r.file, kind, r.progress, p.progress, r.wins, p.wins));
    }
    return r;
}

}  // namespace carom
