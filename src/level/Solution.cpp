#include "level/Solution.h"

#include <fstream>
#include <map>
#include <memory>
#include <limits>
#include <sstream>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "platform/resources/FileStamp.h"
#include "platform/resources/Resources.h"

namespace carom {

namespace fs = std::filesystem;

namespace {
// While assets are kept (the tools' sessions one after another), the solutions read, by file
// (device and inode, so that the tool's path and the data root's path of one file meet), with
// the stamp they were read at: `level replay` reads a solution and the level's par reads it
// again; a file rewritten meanwhile (`level solve`) is read anew.
struct KeptSolution {
    engine::FileStamp stamp;
    Solution solution;
};
std::weak_ptr<std::map<std::pair<std::uint64_t, std::uint64_t>, KeptSolution>> keptSolutions;
}  // namespace

fs::path Solution::PathFor(const fs::path& dataRoot, GameLogic::LevelID level) {
    return dataRoot / "Solutions" / fmt::format("Level_{}_{}.json", level.FirID, level.SecID);
}

std::optional<Solution> Solution::Load(const fs::path& file, std::string* error) {
    auto kept = engine::Resources::KeptTable(keptSolutions);
    const engine::FileStamp stamp = kept ? engine::FileStamp::Of(file) : engine::FileStamp{};
    const std::pair<std::uint64_t, std::uint64_t> id{stamp.device, stamp.inode};
    if (stamp)
        if (auto it = kept->find(id); it != kept->end() && it->second.stamp == stamp) return it->second.solution;
    std::optional<Solution> s = Read(file, error);
    if (s && stamp) kept->insert_or_assign(id, KeptSolution{stamp, *s});
    return s;
}

std::optional<Solution> Solution::Read(const fs::path& file, std::string* error) {
    const std::string f = file.string();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        *error = f + ": no stored solution";
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(ss.str());
    } catch (const nlohmann::json::exception& e) {  // syntax, or a number out of range
        *error = f + ": invalid JSON: " + e.what();
        return std::nullopt;
    }
    auto fail = [&](const std::string& field, const std::string& problem) {
        *error = f + ": " + field + ": " + problem;
        return std::nullopt;
    };
    // Every field is type- and range-checked before it is read, so a hand-edited file gets its
    // one-line error instead of a JSON type exception.
    auto intIn = [](const nlohmann::json& j, long long lo, long long hi) {
        if (j.is_number_unsigned()) return j.get<unsigned long long>() <= static_cast<unsigned long long>(hi);
        return j.is_number_integer() && j.get<long long>() >= lo && j.get<long long>() <= hi;
    };
    constexpr long long kIntMax = std::numeric_limits<int>::max();
    if (!doc.is_object()) return fail("", "expected an object");
    if (!doc.contains("format") || !doc["format"].is_number_integer() || doc["format"].get<long long>() != FormatVersion)
        return fail("format", "expected 1");
    Solution s;
    const auto& lv = doc.contains("level") ? doc["level"] : nlohmann::json();
    if (!lv.is_array() || lv.size() != 2 || !intIn(lv[0], 0, kIntMax) || !intIn(lv[1], 1, 5))
        return fail("level", "expected [group, sub-level] with a group of 0 or more and a sub-level of 1 to 5");
    s.level = {lv[0].get<int>(), lv[1].get<int>()};
    if (doc.contains("seed")) {
        if (!intIn(doc["seed"], 0, std::numeric_limits<uint32_t>::max()))
            return fail("seed", "expected a whole number from 0 to 4294967295");
        s.seed = doc["seed"].get<uint32_t>();
    }
    if (doc.contains("waitFrames")) {
        if (!intIn(doc["waitFrames"], 1, kIntMax)) return fail("waitFrames", "expected a whole number of at least 1");
        s.waitFrames = doc["waitFrames"].get<int>();
    }
    if (!doc.contains("shots") || !doc["shots"].is_array() || doc["shots"].empty())
        return fail("shots", "expected a list of shots");
    for (size_t i = 0; i < doc["shots"].size(); ++i) {
        std::string shotError;
        auto shot = engine::ScriptedInput::FromJson(doc["shots"][i], f + ": shots[" + std::to_string(i) + "]", &shotError);
        if (!shot) {
            *error = shotError;
            return std::nullopt;
        }
        s.shots.push_back(std::move(*shot));
    }
    return s;
}

bool Solution::Save(const fs::path& file, std::string* error) const {
    nlohmann::json doc;
    doc["format"] = FormatVersion;
    doc["level"] = {level.FirID, level.SecID};
    doc["seed"] = seed;
    doc["waitFrames"] = waitFrames;
    doc["shots"] = nlohmann::json::array();
    for (auto& s : shots) doc["shots"].push_back(s.ToJson());
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        *error = file.string() + ": cannot be written";
        return false;
    }
    out << doc.dump(1) << "\n";
    return static_cast<bool>(out);
}

}  // namespace carom
