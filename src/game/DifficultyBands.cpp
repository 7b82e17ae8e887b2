/*
 * Reads the difficulty band of each level group from a JSON file and holds measured level
 * statistics against them. Load accepts a file only as a whole: it stops at the first problem, and
 * the bands it returns are complete, in group order and never easier than the band before. Check
 * then judges one level by its group's band, and CheckGroups judges a full group by its order and
 * its mean. Both return one line of text per finding, and an empty list when there is nothing to
 * report.
 */
#include "game/DifficultyBands.h"

#include <fstream>
#include <map>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "game/LevelStats.h"
#include "level/LevelManager.h"

namespace carom {

// On failure returns nullopt and writes a message of the form "file: field: problem". `error` is
// written without a test, so it must not be null.
std::optional<DifficultyBands> DifficultyBands::Load(const std::filesystem::path& file, std::string* error) {
    const std::string f = file.string();
    auto fail = [&](const std::string& field, const std::string& problem) {
        *error = f + ": " + field + ": " + problem;
        return std::nullopt;
    };
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = f + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::exception& e) {
        *error = f + ": invalid JSON: " + e.what();
        return std::nullopt;
    }
    // The type and contains tests must come first: operator[] on a missing key would insert a null
    // into this document, and on the const entries in the loop below it is not allowed at all.
    if (!doc.is_object() || !doc.contains("format") || doc["format"] != 1) return fail("format", "expected 1");
    if (!doc.contains("groups") || !doc["groups"].is_array() || doc["groups"].size() != GroupCount)
        return fail("groups", fmt::format("expected a list of {} groups", GroupCount));
    DifficultyBands out;
    for (size_t i = 0; i < doc["groups"].size(); ++i) {
        const auto& g = doc["groups"][i];
        const std::string at = fmt::format("groups[{}]", i);
        // is_number has to be tested before get, which throws on another type, and the try block
        // above covers only the parsing.
        auto fraction = [](const nlohmann::json& v) { return v.is_number() && v.get<double>() >= 0.0 && v.get<double>() <= 1.0; };
        // Each entry must carry its own position as its group number, starting from 0. ForGroup
        // relies on this when it uses the group as an index.
        if (!g.is_object() || !g.contains("group") || !g["group"].is_number_integer() || g["group"].get<long long>() != static_cast<long long>(i))
            return fail(at + ".group", fmt::format("expected {}", i));
        if (!g.contains("progress") || !g["progress"].is_array() || g["progress"].size() != 2 || !fraction(g["progress"][0]) ||
            !fraction(g["progress"][1]) || g["progress"][0].get<double>() > g["progress"][1].get<double>())
            return fail(at + ".progress", "expected [min, max], fractions from 0 to 1 with min <= max");
        if (!g.contains("maxWins") || !fraction(g["maxWins"])) return fail(at + ".maxWins", "expected a fraction from 0 to 1");
        if (!g.contains("minEffort") || !g["minEffort"].is_number_integer() || g["minEffort"].get<long long>() < 0)
            return fail(at + ".minEffort", "expected a whole number of 0 or more");
        Band b;
        b.group = static_cast<int>(i);
        b.progressMin = g["progress"][0].get<double>();
        b.progressMax = g["progress"][1].get<double>();
        b.maxWins = g["maxWins"].get<double>();
        b.minEffort = g["minEffort"].get<long>();
        // This window is optional and half-open, so min must be strictly below max. Two windows
        // may then share an edge: with [0.4, 0.5) followed by [0.3, 0.4), a mean of 0.4 belongs to
        // the first alone.
        if (g.contains("meanProgress")) {
            const auto& m = g["meanProgress"];
            if (!m.is_array() || m.size() != 2 || !fraction(m[0]) || !fraction(m[1]) || m[0].get<double>() >= m[1].get<double>())
                return fail(at + ".meanProgress", "expected [min, max), fractions from 0 to 1 with min < max");
            b.hasMean = true;
            b.meanMin = m[0].get<double>();
            b.meanMax = m[1].get<double>();
        }
        // Higher progress means an easier level, so neither edge may rise from one group to the
        // next. After [0.5, 0.8], the band [0.4, 0.8] passes and [0.4, 0.85] does not. Comparing
        // with the direct predecessor is enough, because each band was checked against its own.
        if (!out._bands.empty()) {
            const Band& p = out._bands.back();
            if (b.progressMin > p.progressMin || b.progressMax > p.progressMax)
                return fail(at + ".progress", fmt::format("is easier than group {}'s (the bands must rise)", i - 1));
            if (b.maxWins > p.maxWins) return fail(at + ".maxWins", fmt::format("is above group {}'s (the bands must rise)", i - 1));
            if (b.minEffort < p.minEffort)
                return fail(at + ".minEffort", fmt::format("is below group {}'s (the bands must rise)", i - 1));
            // Windows may touch but not overlap; the tiny slack forgives rounding where the edges
            // meet. Neighbours are compared only when both have a window.
            if (b.hasMean && p.hasMean && b.meanMax > p.meanMin + 1e-12)
                return fail(at + ".meanProgress", fmt::format("overlaps or is above group {}'s (the bands must rise)", i - 1));
        }
        out._bands.push_back(b);
    }
    return out;
}

// Null when the group has no band. The sign is tested before the cast, which would turn a negative
// group into a huge index. The pointer is into this object's own list and must not outlive it.
const DifficultyBands::Band* DifficultyBands::ForGroup(int group) const {
    return group >= 0 && group < static_cast<int>(_bands.size()) ? &_bands[static_cast<size_t>(group)] : nullptr;
}

std::vector<std::string> DifficultyBands::Check(const LevelStatsReport& r) const {
    std::vector<std::string> out;
    const Band* b = ForGroup(r.id.FirID);
    // A group without a band is itself a finding here, whereas CheckGroups passes over it.
    if (!b) return {fmt::format("{}: band: no difficulty band for group {}", r.file, r.id.FirID)};
    // Without samples there are no rates to judge, and the division below would be by zero.
    if (r.samples <= 0) return out;
    double progress = r.ProgressFraction();
    // The cast keeps the fraction: 3 wins in 200 samples give 0.015.
    double wins = static_cast<double>(r.wins) / r.samples;
    // Both edges belong to the band: with [0.2, 0.4], a progress of exactly 0.4 passes. The tests
    // are independent, so one level can be reported for several reasons.
    if (progress < b->progressMin)
        out.push_back(fmt::format("{}: band: progress {:.3f} is below group {}'s band [{}, {}]: too hard for its group", r.file,
                                  progress, b->group, b->progressMin, b->progressMax));
    if (progress > b->progressMax)
        out.push_back(fmt::format("{}: band: progress {:.3f} is above group {}'s band [{}, {}]: too easy for its group", r.file,
                                  progress, b->group, b->progressMin, b->progressMax));
    if (wins > b->maxWins)
        out.push_back(fmt::format("{}: band: outright wins {:.3f} are above group {}'s {}: too easy for its group", r.file, wins,
                                  b->group, b->maxWins));
    // The effort says something about difficulty only when a search ran and found a solution.
    if (r.searched && r.solved && r.effort < b->minEffort)
        out.push_back(fmt::format("{}: band: the solver needs {} simulations, fewer than group {}'s {}: too easy for its group",
                                  r.file, r.effort, b->group, b->minEffort));
    return out;
}

std::vector<std::string> DifficultyBands::CheckGroups(const std::vector<LevelStatsReport>& reports) const {
    // Ordered maps, so the levels of a group come out by sub number whatever the order of the
    // reports. They hold pointers into `reports`, and a second report for the same level replaces
    // the first.
    std::map<int, std::map<int, const LevelStatsReport*>> byGroup;
    for (const auto& r : reports)
        if (r.samples > 0) byGroup[r.id.FirID][r.id.SecID] = &r;
    std::vector<std::string> out;
    for (const auto& [group, levels] : byGroup) {
        const Band* b = ForGroup(group);
        if (!b || !b->hasMean) continue;
        // The keys are distinct and sorted, so five of them from 1 to 5 can only be 1, 2, 3, 4, 5.
        // A partial group is skipped, since its mean would not stand for the whole.
        if (levels.size() != 5 || levels.begin()->first != 1 || levels.rbegin()->first != 5) continue;
        const std::string& file = levels.begin()->second->file;
        double sum = 0.0;
        int count = 0;
        const LevelStatsReport* previous = nullptr;
        for (const auto& [sub, r] : levels) {
            // Diamond levels count neither for the mean nor for the order; the next level is
            // compared with the last one that was not skipped. Equal progress is accepted.
            if (GameLogic::LevelManager::IsDiamondLevel(r->id)) continue;
            sum += r->ProgressFraction();
            ++count;
            if (previous && r->ProgressFraction() > previous->ProgressFraction())
                out.push_back(fmt::format("{}: group: {}-{} (progress {:.3f}) is easier than {}-{} before it ({:.3f}): order the group "
                                          "by difficulty",
                                          file, group, sub, r->ProgressFraction(), group, previous->id.SecID,
                                          previous->ProgressFraction()));
            previous = r;
        }
        if (count == 0) continue;
        double mean = sum / count;
        // Follows the half-open window: with [0.3, 0.4), a mean of 0.3 fits and 0.4 is reported as
        // too easy.
        if (mean < b->meanMin || mean >= b->meanMax)
            out.push_back(fmt::format("{}: group: mean progress {:.4f} of group {} is outside its window [{}, {}): too {} for its place",
                                      file, mean, group, b->meanMin, b->meanMax, mean < b->meanMin ? "hard" : "easy"));
    }
    return out;
}

}  // namespace carom
