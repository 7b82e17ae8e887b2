/*
 * Checks the LevelMechanics functions against one small in-memory level, without starting the
 * game. Each test calls Level() for a fresh JSON document, passes it to a query, a removal or a
 * list check, and compares the result exactly. The removal test reads children by position, so it
 * depends on the order in which Level() places them. The two list tests add a "needs" or "guards"
 * entry to the document and compare the full vector of messages.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "game/LevelMechanics.h"

using carom::LevelMechanics;
using nlohmann::json;

namespace {

// A level with the base every level has, an inner wall, a bounce wall with a field override, a
// pair of gates nested under a group node, and a bomb.
json Level() {
    // The order of the root's children matters: index 4 is BounceWall1 and index 5 is Group, and
    // the removal test uses both numbers. Insert new pieces after them or update those indices and
    // the child count.
    return json::parse(R"({"format": 1, "title": "t", "root": {"name": "Level_3_1", "children": [
        {"name": "Floor", "prefab": "Prefabs/Props/Floor"},
        {"name": "FenceLeft", "prefab": "Prefabs/Props/NormalWall", "scale": [1, 1, 26]},
        {"name": "Target1", "prefab": "Prefabs/Props/Target"},
        {"name": "Wall1", "prefab": "Prefabs/Props/NormalWall"},
        {"name": "BounceWall1", "prefab": "Prefabs/Props/BounceWall", "position": [1, -0.5, 2], "scale": [1, 1, 4],
         "components": [{"type": "BounceWall", "Bounce": 3}, {"type": "CollisionColor"}]},
        {"name": "Group", "children": [
            {"name": "Gate1", "prefab": "Prefabs/Props/TransGate"},
            {"name": "Gate2", "prefab": "Prefabs/Props/TransGate"}]},
        {"name": "Bomb1", "prefab": "Prefabs/Props/Bomb"}]}})");
}

}  // namespace

TEST(LevelMechanics, KindsLeaveOutTheBaseAndPins) {
    // The two gates give one "TransGate" entry although they sit a level deeper, and the expected
    // names are in alphabetical order.
    EXPECT_EQ(LevelMechanics::Kinds(Level()), (std::vector<std::string>{"Bomb", "BounceWall", "NormalWall", "TransGate"}));
    EXPECT_EQ(LevelMechanics::KindOfPrefab("Prefabs/Level/Level_1_1"), "");
    EXPECT_EQ(LevelMechanics::KindOfPrefab("Prefabs/Props/Bomb"), "Bomb");
}

TEST(LevelMechanics, WithoutKindRemovesTriggersAndTurnsBounceWallsNormal) {
    json gone = LevelMechanics::WithoutKind(Level(), "TransGate");
    // Group itself stays, emptied, so index 5 is still valid after the removal.
    EXPECT_EQ(gone["root"]["children"][5]["children"].size(), 0u);  // both gates, nested
    EXPECT_EQ(LevelMechanics::Kinds(gone), (std::vector<std::string>{"Bomb", "BounceWall", "NormalWall"}));

    json normal = LevelMechanics::WithoutKind(Level(), "BounceWall");
    // A bounce wall is converted in place instead of being dropped, so it keeps index 4.
    const json& wall = normal["root"]["children"][4];
    EXPECT_EQ(wall["prefab"], "Prefabs/Props/NormalWall");
    EXPECT_EQ(wall["position"], json::parse("[1, -0.5, 2]"));  // same placement and size
    EXPECT_EQ(wall["scale"], json::parse("[1, 1, 4]"));
    EXPECT_EQ(wall["components"], json::parse(R"([{"type": "CollisionColor"}])"));  // no bounce fields
    // The root starts with seven children, so losing Bomb1 leaves six.
    EXPECT_EQ(LevelMechanics::WithoutKind(Level(), "Bomb")["root"]["children"].size(), 6u);
}

TEST(LevelMechanics, CheckNeedsNamesEachBadEntry) {
    struct Case {
        const char* needs;
        // Empty means the list is accepted; otherwise the number, wording and order of the
        // messages must all match.
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {R"(["Bomb", "TransGate"])", {}},
        {R"("Bomb")", {"expected a list of prop kinds"}},
        {R"([3])", {"expected a list of prop kinds"}},
        {R"(["Bomb", "Bomb"])", {"\"Bomb\" is listed twice"}},
        {R"(["Whirlpool"])", {"\"Whirlpool\" is needed but the level places no piece of it"}},
        {R"(["NormalWall"])",
         {"\"NormalWall\" is not a prop kind that can be made inert (one of Accelerator, Bomb, BounceWall, TransGate, Whirlpool)"}},
    };
    for (const auto& c : cases) {
        // A fresh level for each case keeps one case's list out of the next.
        json doc = Level();
        doc["needs"] = json::parse(c.needs);
        EXPECT_EQ(LevelMechanics::CheckNeeds(doc), c.problems) << c.needs;
    }
    EXPECT_TRUE(LevelMechanics::CheckNeeds(Level()).empty());  // no list, nothing needed
}

// The "guards" list is read and checked by the same rules, in its own words.
TEST(LevelMechanics, CheckGuardsNamesEachBadEntry) {
    struct Case {
        const char* guards;
        std::vector<std::string> problems;
    };
    const Case cases[] = {
        {R"(["Bomb"])", {}},
        {R"([1])", {"expected a list of prop kinds"}},
        {R"(["Whirlpool", "Bomb", "Bomb"])",
         {"\"Whirlpool\" is said to guard but the level places no piece of it", "\"Bomb\" is listed twice"}},
    };
    for (const auto& c : cases) {
        json doc = Level();
        doc["guards"] = json::parse(c.guards);
        EXPECT_EQ(LevelMechanics::CheckGuards(doc), c.problems) << c.guards;
        // A bad "guards" list must not show up as a problem of "needs", which this document lacks.
        EXPECT_TRUE(LevelMechanics::CheckNeeds(doc).empty()) << "the lists are apart";
    }
    std::string error;
    json doc = Level();
    doc["guards"] = "Whirlpool";
    EXPECT_FALSE(LevelMechanics::Guards(doc, &error));
    // Guards puts the field name before the message, while CheckGuards above returns the same text
    // without it.
    EXPECT_EQ(error, "guards: expected a list of prop kinds");
}
