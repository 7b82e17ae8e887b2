/*
 * Finds which prop kinds a level's JSON document places, checks its "needs" and "guards" lists
 * against them, and makes copies of the document with one kind made inert. Listing and removal
 * both get a node's kind from its prefab name through the same helper, so they agree on what
 * counts as a piece. Nodes are tested for their JSON type before they are read, so one without a
 * usable prefab name simply has no kind.
 */
#include "game/LevelMechanics.h"

#include <algorithm>
#include <functional>
#include <set>

namespace carom {

namespace {

constexpr const char* kPropsPrefix = "Prefabs/Props/";

// The floor and the targets are known by kind, but a fence by the node's own name: a "NormalWall"
// node named "FenceLeft" is base, while one named "Wall" is counted as a piece.
bool IsBase(const nlohmann::json& node, const std::string& kind) {
    if (kind == "Floor" || kind == "Target") return true;
    if (!node.contains("name") || !node["name"].is_string()) return false;
    return node["name"].get<std::string>().rfind("Fence", 0) == 0;
}

std::string KindOf(const nlohmann::json& node) {
    if (!node.is_object() || !node.contains("prefab") || !node["prefab"].is_string()) return "";
    return LevelMechanics::KindOfPrefab(node["prefab"].get<std::string>());
}

void Walk(const nlohmann::json& node, const std::function<void(const nlohmann::json&)>& fn) {
    if (!node.is_object()) return;
    fn(node);
    if (node.contains("children") && node["children"].is_array())
        for (const auto& c : node["children"]) Walk(c, fn);
}

// Makes every node of `kind` below `node` inert; true when the node itself is to be removed.
bool MakeInert(nlohmann::json& node, const std::string& kind) {
    if (!node.is_object()) return false;
    if (KindOf(node) == kind) {
        // Any kind but BounceWall is removed whole, children included: true tells the parent's
        // erase below to drop the node.
        if (kind != "BounceWall") return true;
        node["prefab"] = std::string(kPropsPrefix) + "NormalWall";
        if (node.contains("components") && node["components"].is_array()) {
            auto& comps = node["components"];
            // The component entries must go along with the prefab, or the node would still carry a
            // BounceWall on its new wall.
            comps.erase(std::remove_if(comps.begin(), comps.end(),
                                       [](const nlohmann::json& c) {
                                           return c.is_object() && c.contains("type") && c["type"] == "BounceWall";
                                       }),
                        comps.end());
        }
    }
    if (node.contains("children") && node["children"].is_array()) {
        auto& children = node["children"];
        children.erase(std::remove_if(children.begin(), children.end(), [&](nlohmann::json& c) { return MakeInert(c, kind); }),
                       children.end());
    }
    return false;
}

// An absent list gives an empty vector and leaves `error` untouched. `error` must not be null, as
// a malformed list is written to it directly.
std::optional<std::vector<std::string>> KindList(const nlohmann::json& doc, const std::string& key, std::string* error) {
    std::vector<std::string> out;
    if (!doc.is_object() || !doc.contains(key)) return out;
    const auto& n = doc[key];
    // all_of is true for an empty array, so [] is a valid list, while one entry that is no string
    // rejects the whole list.
    bool texts = n.is_array() && std::all_of(n.begin(), n.end(), [](const nlohmann::json& k) { return k.is_string(); });
    if (!texts) {
        *error = key + ": expected a list of prop kinds";
        return std::nullopt;
    }
    for (const auto& k : n) out.push_back(k.get<std::string>());
    return out;
}

// `verb` says what the list claims of a kind: "\"Bomb\" is needed but the level places no piece of it".
std::vector<std::string> CheckKindList(const nlohmann::json& doc, const std::string& key, const char* verb) {
    std::vector<std::string> problems;
    std::string error;
    auto listed = KindList(doc, key, &error);
    // Cuts the key and ": " from the message, 5 + 2 characters for "needs", because LevelChecker
    // reports the key as the field.
    if (!listed) return {error.substr(key.size() + 2)};
    const auto& provable = LevelMechanics::ProvableKinds();
    auto kinds = LevelMechanics::Kinds(doc);
    std::set<std::string> seen;
    for (const auto& k : *listed) {
        // Each entry gives at most one problem, the first that applies. With ["Bomb", "Bomb"] in a
        // level without bombs, the first entry is reported as not placed and the second as listed
        // twice.
        if (!seen.insert(k).second) {
            problems.push_back("\"" + k + "\" is listed twice");
        } else if (std::find(provable.begin(), provable.end(), k) == provable.end()) {
            std::string list;
            for (const auto& p : provable) list += (list.empty() ? "" : ", ") + p;
            problems.push_back("\"" + k + "\" is not a prop kind that can be made inert (one of " + list + ")");
        } else if (std::find(kinds.begin(), kinds.end(), k) == kinds.end()) {
            problems.push_back("\"" + k + "\" " + verb + " but the level places no piece of it");
        }
    }
    return problems;
}

}  // namespace

const std::vector<std::string>& LevelMechanics::ProvableKinds() {
    // A kind added here also needs a fitting inert form in MakeInert, which removes the node
    // unless told otherwise.
    static const std::vector<std::string> kinds{"Accelerator", "Bomb", "BounceWall", "TransGate", "Whirlpool"};
    return kinds;
}

// "Prefabs/Props/Bomb" gives "Bomb"; a deeper path such as "Prefabs/Props/Set/Bomb" gives "" and
// so has no kind.
std::string LevelMechanics::KindOfPrefab(const std::string& prefab) {
    if (prefab.rfind(kPropsPrefix, 0) != 0) return "";
    std::string rest = prefab.substr(std::string(kPropsPrefix).size());
    return rest.find('/') == std::string::npos ? rest : "";
}

std::vector<std::string> LevelMechanics::Kinds(const nlohmann::json& doc) {
    // The set both drops repeats and puts the names in order.
    std::set<std::string> kinds;
    if (doc.is_object() && doc.contains("root"))
        Walk(doc["root"], [&](const nlohmann::json& n) {
            std::string k = KindOf(n);
            if (!k.empty() && !IsBase(n, k)) kinds.insert(k);
        });
    return {kinds.begin(), kinds.end()};
}

std::optional<std::vector<std::string>> LevelMechanics::Needs(const nlohmann::json& doc, std::string* error) {
    return KindList(doc, "needs", error);
}

std::optional<std::vector<std::string>> LevelMechanics::Guards(const nlohmann::json& doc, std::string* error) {
    return KindList(doc, "guards", error);
}

std::vector<std::string> LevelMechanics::CheckNeeds(const nlohmann::json& doc) {
    return CheckKindList(doc, "needs", "is needed");
}

std::vector<std::string> LevelMechanics::CheckGuards(const nlohmann::json& doc) {
    return CheckKindList(doc, "guards", "is said to guard");
}

nlohmann::json LevelMechanics::WithoutKind(const nlohmann::json& doc, const std::string& kind) {
    // Works on a full copy, so the caller's document stays unchanged and can be used again for the
    // next kind.
    nlohmann::json out = doc;
    if (out.is_object() && out.contains("root")) MakeInert(out["root"], kind);
    return out;
}

}  // namespace carom
