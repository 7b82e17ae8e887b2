/*
 * Builds a one-node prefab from JSON for each row of a table and checks that the values written
 * there reach the built component. A row joins a component type and its fields with a predicate
 * that reads them back from the live object. Build also fills a list of issues, which must stay
 * empty for the row to pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "ball/ControlPlayer.h"
#include "ball/ControllBall.h"
#include "objects/Bomb.h"
#include "objects/BounceWall.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"

// Fields whose shipped value equals the component's default would pass even if nothing read
// them: each is given another value here and must arrive in the component.
TEST(SceneDataFields, FieldsThatEqualTheirDefaultsAreRead) {
    struct Case {
        const char* component;
        nlohmann::json fields;
        std::function<bool(engine::SceneObject&)> arrived;
    };
    const std::vector<Case> cases = {
        {"ControlPlayer", {{"MaxSpeed", 12.5}},
         [](engine::SceneObject& o) { return o.GetComponent<GameLogic::ControlPlayer>()->MaxSpeed == 12.5f; }},
        {"BounceWall", {{"MaxSpeed", 17.0}},
         [](engine::SceneObject& o) { return o.GetComponent<GameLogic::BounceWall>()->MaxSpeed == 17.0f; }},
        {"Bomb", {{"HPower", 3.5}}, [](engine::SceneObject& o) { return o.GetComponent<GameLogic::Bomb>()->HPower == 3.5f; }},
        {"ControllBall",
         {{"lineColor", nlohmann::json::array({{{"maxDis", 1.0}, {"color", "#FF0000"}}, {{"maxDis", 4.0}, {"color", "#0000FF"}}})}},
         [](engine::SceneObject& o) {
             // The two distances fall in different bands: 0.5 is under the first maxDis of 1, and
             // 3 lies between 1 and 4, so both entries must have been read.
             auto* b = o.GetComponent<GameLogic::ControllBall>();
             return b->GetLineColor(0.5f) == engine::Color::FromRgb(0xFF0000) &&
                    b->GetLineColor(3.0f) == engine::Color::FromRgb(0x0000FF);
         }},
    };
    for (const Case& c : cases) {
        engine::Scene scene;
        nlohmann::json component = c.fields;
        component["type"] = c.component;
        nlohmann::json doc = {{"format", 1}, {"root", {{"name", "Node"}, {"components", {component}}}}};
        std::vector<engine::PrefabIssue> issues;
        auto node = engine::Prefab::Build(engine::Prefab::FromJson("fields", doc), scene, issues);
        ASSERT_TRUE(node) << c.component;
        // The message is evaluated only when the check fails, so front() is not reached on an
        // empty list.
        EXPECT_TRUE(issues.empty()) << issues.front().ToString();
        EXPECT_TRUE(c.arrived(*node)) << c.component << " " << c.fields.dump();
    }
}
