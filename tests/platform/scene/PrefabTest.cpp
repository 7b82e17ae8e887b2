#include <gtest/gtest.h>

#include "level/LevelDataMono.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {
struct Spinner : Behaviour {
    float speed = 1.0f;
    Vector3 axis = Vector3::Up();
    Ref<SceneObject> target;
    int wokeWithTarget = -1;
    void Deserialize(FieldReader& r) override {
        Behaviour::Deserialize(r);
        r.Field("speed", speed);
        r.Field("axis", axis);
        r.ObjectRef("target", target);
    }
    void Awake() override { wokeWithTarget = target ? 1 : 0; }
};
ENGINE_REGISTER_COMPONENT(Spinner);

nlohmann::json Doc() {
    return nlohmann::json::parse(R"({
      "format": 1,
      "root": {"name": "Level", "position": [0, 0, 35], "children": [
        {"name": "Marker", "position": [1, 0, -10]},
        {"name": "Rotor", "active": false, "components": [
          {"type": "Spinner", "speed": 3.5, "axis": [1, 0, 0], "target": "Marker"}]}
      ]}})");
}
}  // namespace

TEST(Prefab, BuildsTreeWiresReferencesBeforeWaking) {
    Scene scene;
    scene.MakeActive();
    auto asset = Prefab::FromJson("test", Doc());
    SceneObject* root = Prefab::Instantiate(asset, scene);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetTransform()->Find("Marker")->Position().z, 25.0f);
    SceneObject* rotor = root->GetTransform()->Find("Rotor")->GetGameObject();
    auto* s = rotor->GetComponent<Spinner>();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->speed, 3.5f);
    EXPECT_EQ(s->axis, Vector3(1, 0, 0));
    EXPECT_EQ(s->wokeWithTarget, -1) << "inactive node does not wake";
    rotor->SetActive(true);
    EXPECT_EQ(s->wokeWithTarget, 1);
    EXPECT_EQ(s->target.Get(), root->GetTransform()->Find("Marker")->GetGameObject());
}

TEST(Prefab, ReportsFileNodeAndFieldOfEachProblem) {
    Scene scene;
    auto doc = Doc();
    doc["root"]["children"][1]["components"][0]["speed"] = "fast";
    doc["root"]["children"][1]["components"][0]["target"] = "Nowhere";
    doc["root"]["children"][0]["components"] = nlohmann::json::array({{{"type", "NoSuchThing"}}});
    std::vector<PrefabIssue> issues;
    Prefab::Build(Prefab::FromJson("Level_1_1.json", doc), scene, issues);
    std::vector<std::string> lines;
    for (auto& i : issues) lines.push_back(i.ToString());
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Level_1_1.json: Level/Marker: components[0]: unknown component type \"NoSuchThing\"",
                         "Level_1_1.json: Level/Rotor: Spinner.speed: expected a number",
                         "Level_1_1.json: Level/Rotor: Spinner.target: no object at \"Nowhere\""}));
    LogCapture log;
    EXPECT_EQ(Prefab::Instantiate(Prefab::FromJson("Level_1_1.json", doc), scene), nullptr);
    EXPECT_EQ(log.Count(ELogLevel::Error), 1u);
}

TEST(Prefab, RejectsMissingOrWrongFormatVersion) {
    Scene scene;
    for (auto doc : {nlohmann::json::parse(R"({"root": {"name": "x"}})"),
                     nlohmann::json::parse(R"({"format": 7, "root": {"name": "x"}})")}) {
        std::vector<PrefabIssue> issues;
        EXPECT_EQ(Prefab::Build(Prefab::FromJson("f", doc), scene, issues), nullptr);
        ASSERT_EQ(issues.size(), 1u);
        EXPECT_EQ(issues[0].field, "format");
    }
}

TEST(Prefab, CloneCopiesPrefabTree) {
    Scene scene;
    scene.MakeActive();
    SceneObject* root = Prefab::Instantiate(Prefab::FromJson("test", Doc()), scene);
    SceneObject* rotor = root->GetTransform()->Find("Rotor")->GetGameObject();
    SceneObject* copy = Prefab::Clone(*rotor, scene, nullptr);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy->GetComponent<Spinner>(), nullptr);
    EXPECT_EQ(copy->GetComponent<Spinner>()->speed, 3.5f);
    EXPECT_NE(copy, rotor);
}

TEST(Resources, RefusesNamesThatLeaveTheRoot) {
    LogCapture log;
    for (const char* bad : {"/etc/passwd", "../secret", "Config/../../x", ""}) {
        EXPECT_FALSE(Resources::IsSafeName(bad)) << bad;
    }
    EXPECT_TRUE(Resources::IsSafeName("Prefabs/Level/Level_1_1"));
    EXPECT_FALSE(Resources::LoadText("../CMakeLists.txt").has_value());
    EXPECT_TRUE(log.Contains("refused"));
}

TEST(Prefab, NodeFromAPrefabOverridesItsComponentFields) {
    Scene scene;
    scene.MakeActive();
    Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string layerError;
    ASSERT_TRUE(Layers::Load(*Resources::LoadJson("Settings/Layers"), &layerError));
    Resources::SetRoot(CAROM_TEST_FIXTURES_DIR "/data");
    // The fixture level's start marker holds no components; a level target's prefab node is used
    // here as the inner prefab: "Prefabs/Level/Level_0_1" root carries one LevelDataMono.
    auto outer = nlohmann::json::parse(R"({"format": 1, "root": {"name": "Root", "children": [
        {"name": "Copy", "prefab": "Prefabs/Level/Level_0_1",
         "components": [{"type": "LevelDataMono", "ID": [4, 2]}]}]}})");
    std::vector<PrefabIssue> issues;
    auto tree = Prefab::Build(Prefab::FromJson("Outer", outer), scene, issues);
    Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    ASSERT_TRUE(issues.empty()) << issues.front().ToString();
    SceneObject* copy = tree->GetTransform()->Find("Copy")->GetGameObject();
    auto monos = copy->GetComponents<GameLogic::Config::LevelDataMono>();
    ASSERT_EQ(monos.size(), 1u) << "overridden, not added";
    EXPECT_EQ(monos[0]->data.ID, GameLogic::LevelID(4, 2));
}
