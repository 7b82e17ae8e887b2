#pragma once
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace carom {

// The prop kinds of a level document, read from its nodes' prefab names (a node made from
// "Prefabs/Props/Bomb" is a "Bomb"), and the document with one kind made inert, which the level
// statistics play to prove that a level needs the kinds its "needs" list names, and that the
// hazards its "guards" list names make it harder.
//
// Made inert, per kind:
//   Bomb, TransGate, Accelerator, Whirlpool — the node is removed. Each is only a trigger volume
//     (nothing bounces off it), so an absent piece and a piece that does nothing play alike; a
//     gate's pair goes with it, being of the same kind.
//   BounceWall — becomes a normal wall ("Prefabs/Props/NormalWall") with the same placement and
//     size, so that the arena keeps its shape and only the speed-up is gone.
class LevelMechanics {
public:
    // Kinds whose inert form is defined above: the only names a "needs" or "guards" list may hold.
    static const std::vector<std::string>& ProvableKinds();
    // The sorted, distinct prop kinds the document places, without the base every level has (the
    // floor, the fence walls named "Fence…") and without the plain pins ("Target").
    static std::vector<std::string> Kinds(const nlohmann::json& doc);
    // The document's "needs" list (kinds the level cannot be won without) or "guards" list (hazards
    // that guard its goals: without them the first shots do clearly better). On a malformed list,
    // nullopt and `error` set to "needs: problem" (or "guards: ..."); an absent list is empty.
    static std::optional<std::vector<std::string>> Needs(const nlohmann::json& doc, std::string* error);
    static std::optional<std::vector<std::string>> Guards(const nlohmann::json& doc, std::string* error);
    // Problems of the "needs" (or "guards") list against the document, one text each: a malformed
    // list, a kind listed twice, a kind that cannot be made inert, a kind the level does not place.
    static std::vector<std::string> CheckNeeds(const nlohmann::json& doc);
    static std::vector<std::string> CheckGuards(const nlohmann::json& doc);
    // The document with every piece of `kind` made inert (see above).
    static nlohmann::json WithoutKind(const nlohmann::json& doc, const std::string& kind);
    // The kind of a prefab reference: the last path element of a "Prefabs/Props/..." name, else "".
    static std::string KindOfPrefab(const std::string& prefab);
};

}  // namespace carom
