/*
 * Builds scene object trees from JSON documents and checks both the finished objects and the
 * problems reported. `Doc` supplies a sound document that the tests edit, and `Spinner` is the
 * registered component it describes. Tests that care about problems go through `Prefab::Build`,
 * which fills a caller's list of issues, while `Prefab::Instantiate` hands back an object or null
 * and writes to the log. Two tests drive `FieldReader` directly over a bare JSON object, without a
 * document. The resource root is shared by the whole process, so the test that moves it also sets
 * it back.
 */
#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "level/LevelDataMono.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {
// Stands in for game components: it has a number, a vector and a reference to another object, and
// it records in `Awake` whether the reference was already in place.
struct Spinner : Behaviour {
    float speed = 1.0f;
    Vector3 axis = Vector3::Up();
    Ref<SceneObject> target;
    // -1 means `Awake` has not run, 0 that it ran with no target, and 1 that it ran with the
    // target set.
    int wokeWithTarget = -1;
    void Deserialize(FieldReader& r) override {
        Behaviour::Deserialize(r);
        r.Field("speed", speed);
        r.Field("axis", axis);
        r.ObjectRef("target", target);
    }
    void Awake() override { wokeWithTarget = target ? 1 : 0; }
};
// Ties the type to the name "Spinner" in the JSON. A component whose name is not registered ends
// as an "unknown component type" issue.
ENGINE_REGISTER_COMPONENT(Spinner);

// Each call parses afresh, so a test may edit its copy freely. Tests reach the nodes by index,
// Marker as `children[0]` and Rotor as `children[1]`, so their order must stay.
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

// Rotor starts inactive, which separates building from waking: the fields can be checked before
// `Awake` runs, and activation then shows what `Awake` found.
TEST(Prefab, BuildsTreeWiresReferencesBeforeWaking) {
    Scene scene;
    scene.MakeActive();
    auto asset = Prefab::FromJson("test", Doc());
    SceneObject* root = Prefab::Instantiate(asset, scene);
    ASSERT_NE(root, nullptr);
    // Positions in the document are relative to the parent: 35 of the root plus -10 of the marker
    // gives 25. These values are exact in a float, so no tolerance is needed.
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

// One document carries three faults, to show that a build goes on after the first and reports them
// all.
TEST(Prefab, ReportsFileNodeAndFieldOfEachProblem) {
    Scene scene;
    auto doc = Doc();
    doc["root"]["children"][1]["components"][0]["speed"] = "fast";
    doc["root"]["children"][1]["components"][0]["target"] = "Nowhere";
    // `json::array` fixes the outer braces as a list, so the result is a list holding one object
    // with a "type" key.
    doc["root"]["children"][0]["components"] = nlohmann::json::array({{{"type", "NoSuchThing"}}});
    std::vector<PrefabIssue> issues;
    Prefab::Build(Prefab::FromJson("Level_1_1.json", doc), scene, issues);
    std::vector<std::string> lines;
    for (auto& i : issues) lines.push_back(i.ToString());
    // Comparing the whole list also pins the number and the order: Marker before Rotor as in the
    // document, then speed before target as `Deserialize` reads them.
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "Level_1_1.json: Level/Marker: components[0]: unknown component type \"NoSuchThing\"",
                         "Level_1_1.json: Level/Rotor: Spinner.speed: expected a number",
                         "Level_1_1.json: Level/Rotor: Spinner.target: no object at \"Nowhere\""}));
    // Created only after the `Build` above, so it counts just what `Instantiate` logs: a single
    // error for all three problems, along with a null result.
    LogCapture log;
    EXPECT_EQ(Prefab::Instantiate(Prefab::FromJson("Level_1_1.json", doc), scene), nullptr);
    EXPECT_EQ(log.Count(ELogLevel::Error), 1u);
}

// Unknown keys (a misspelt field, a stray node or document key) and numbers that are not
// finite, do not fit or make no sense as a pose are errors naming file, node and field; a field
// a component reads is known without any list of its own.
TEST(Prefab, RejectsUnknownKeysAndAbsurdNumbers) {
    // `edit` puts one fault into a sound document, and `line` is the whole text of the one issue
    // it must cause.
    struct Case {
        std::function<void(nlohmann::json&)> edit;
        std::string line;
    };
    // The explicit reference return type matters: without it the lambda would return a copy and
    // the edits would be lost.
    auto rotor = [](nlohmann::json& d) -> nlohmann::json& { return d["root"]["children"][1]; };
    // The numbers separate the checks. 1e300 is finite as a double but not as a float, while 2e5
    // is finite in both and fails only the limit of 100000. The layer 1099511627776 is 2^40, whose
    // low 32 bits are 0, so a truncating read would take it for a valid layer.
    const std::vector<Case> cases = {
        {[&](auto& d) { rotor(d)["components"][0]["Speeed"] = 2; }, "f: Level/Rotor: Spinner.Speeed: unknown field"},
        {[&](auto& d) { rotor(d)["colour"] = "#FF0000"; }, "f: Level/Rotor: colour: unknown field"},
        {[](auto& d) { d["author"] = "me"; }, "f: /: author: unknown field"},
        {[](auto& d) { d["needs"] = 3; }, "f: /: needs: expected a list of prop kinds"},
        {[](auto& d) { d["guards"] = {1}; }, "f: /: guards: expected a list of prop kinds"},
        {[&](auto& d) { rotor(d)["components"][0]["speed"] = 1e300; },
         "f: Level/Rotor: Spinner.speed: number 1e+300 is not a finite value"},
        {[&](auto& d) { rotor(d)["position"] = {1e308, 0, 0}; },
         "f: Level/Rotor: position: expected [x, y, z] of finite numbers"},
        {[&](auto& d) { rotor(d)["position"] = {2e5, 0, 0}; }, "f: Level/Rotor: position: beyond 100000 units"},
        {[&](auto& d) { rotor(d)["rotation"] = {0, 1e30, 0}; }, "f: Level/Rotor: rotation: beyond 3600 degrees"},
        {[&](auto& d) { rotor(d)["scale"] = {1, 0, 1}; }, "f: Level/Rotor: scale: expected positive factors up to 10000"},
        {[&](auto& d) { rotor(d)["scale"] = {-1, 1, 1}; }, "f: Level/Rotor: scale: expected positive factors up to 10000"},
        {[&](auto& d) { rotor(d)["layer"] = 1099511627776LL; }, "f: Level/Rotor: layer: expected a layer name or a number 0 to 31"},
    };
    for (const Case& c : cases) {
        Scene scene;
        auto doc = Doc();
        c.edit(doc);
        std::vector<PrefabIssue> issues;
        Prefab::Build(Prefab::FromJson("f", doc), scene, issues);
        std::vector<std::string> lines;
        for (auto& i : issues) lines.push_back(i.ToString());
        // The expected list has exactly one entry, so a fault that also set off follow-on issues
        // would fail here.
        EXPECT_EQ(lines, std::vector<std::string>{c.line}) << doc.dump();
    }
    // The sound document has no issue: a title, the props a level needs and the hazards that guard
    // it are document keys.
    Scene scene;
    auto doc = Doc();
    doc["title"] = "Warm-up";
    doc["needs"] = {"Bomb"};
    doc["guards"] = {"Whirlpool"};
    std::vector<PrefabIssue> issues;
    EXPECT_NE(Prefab::Build(Prefab::FromJson("f", doc), scene, issues), nullptr);
    // The message after `<<` is evaluated only when the check fails, so `front()` is not called on
    // an empty list.
    EXPECT_TRUE(issues.empty()) << issues.front().ToString();
}

// An integer field does not silently truncate a value that does not fit.
TEST(Prefab, IntegerFieldsRejectValuesThatDoNotFit) {
    // Both defaults are 1 because a truncated 2^40 would give 0 and a wrapped -1 would give
    // 4294967295, so an unwanted write shows.
    struct Counter : Behaviour {
        int count = 1;
        uint32_t mask = 1;
        void Deserialize(FieldReader& r) override {
            r.Field("count", count);
            r.Field("mask", mask);
        }
    };
    for (auto [key, value, problem] : {std::tuple{"count", nlohmann::json(1LL << 40), "integer 1099511627776 is out of range"},
                                       std::tuple{"mask", nlohmann::json(1LL << 40), "integer 1099511627776 is out of range"},
                                       std::tuple{"mask", nlohmann::json(-1), "expected a non-negative integer"}}) {
        Scene scene;
        PrefabContext ctx;
        ctx.file = "f";
        nlohmann::json fields = {{key, value}};
        FieldReader r(fields, ctx, "Node", "Counter");
        Counter c;
        c.Deserialize(r);
        EXPECT_EQ(c.count, 1);
        EXPECT_EQ(c.mask, 1u);
        // Each case supplies one key, yet `Deserialize` asks for both. A single issue therefore
        // also shows that an absent field keeps its default without complaint.
        ASSERT_EQ(ctx.issues.size(), 1u) << key;
        EXPECT_EQ(ctx.issues[0].ToString(), std::string("f: Node: Counter.") + key + ": " + problem);
    }
}

// Small objects are searched key by key, larger ones by halves, the largest kept off the stack:
// every size finds each key it has, none it lacks, and names exactly the unread keys, in order.
TEST(Prefab, FieldReaderFindsKeysAndNamesTheUnreadOnesAtEverySize) {
    for (int n : {1, 16, 17, 24, 25, 60}) {
        nlohmann::json fields = nlohmann::json::object();
        // The JSON object keeps its keys sorted as text, not by number: k10 comes before k2.
        for (int i = 0; i < n; ++i) fields["k" + std::to_string(i)] = i;
        PrefabContext ctx;
        ctx.file = "f";
        FieldReader r(fields, ctx, "Node", "C");
        // Reads the even keys only, leaving the odd ones for `ReportUnread`. No key holds -1, so a
        // failed lookup cannot pass for a hit.
        for (int i = 0; i < n; i += 2) {
            int v = -1;
            r.Field("k" + std::to_string(i), v);
            EXPECT_EQ(v, i) << n;
        }
        // Near misses: "k" is a prefix of every key, and the next name is one past the last key.
        EXPECT_FALSE(r.Has("k")) << n;
        EXPECT_FALSE(r.Has("k" + std::to_string(n))) << n;
        // The list names keys to accept although nobody read them, so k1 must be missing from the
        // report.
        r.ReportUnread({"k1"});
        // With 16 keys the expected order is k11, k13, k15, k3, k5, k7, k9. It is taken from the
        // object itself and so follows its text order.
        std::vector<std::string> unread, expected;
        for (auto& issue : ctx.issues) unread.push_back(issue.field);
        for (auto& [key, value] : fields.items())
            if (value.get<int>() % 2 == 1 && key != "k1") expected.push_back("C." + key);
        EXPECT_EQ(unread, expected) << n;
    }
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

// The copied speed of 3.5 differs from the default of 1, so a clone that merely created a new
// `Spinner` would fail.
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

// The rule works on whole path segments. A ".." segment is refused even where the path would end
// up back inside the root, as in "a/..", but dots within a longer name, as in "..b" or "...", are
// fine. Empty names, a leading slash and the backslash name are refused too.
TEST(Resources, RefusesNamesThatLeaveTheRoot) {
    LogCapture log;
    for (const char* bad : {"/etc/passwd", "../secret", "Config/../../x", "", "..", "a/..", "a//../b", "\\x"}) {
        EXPECT_FALSE(Resources::IsSafeName(bad)) << bad;
    }
    for (const char* good : {"Prefabs/Level/Level_1_1", "a/..b/c", "...", "a/./b", "a/"}) EXPECT_TRUE(Resources::IsSafeName(good)) << good;
    // Loading applies the same rule: the caller gets an empty optional and the refusal is logged.
    EXPECT_FALSE(Resources::LoadText("../CMakeLists.txt").has_value());
    EXPECT_TRUE(log.Contains("refused"));
}

TEST(Prefab, NodeFromAPrefabOverridesItsComponentFields) {
    Scene scene;
    scene.MakeActive();
    Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string layerError;
    ASSERT_TRUE(Layers::Load(*Resources::LoadJson("Settings/Layers"), &layerError));
    // The inner prefab is looked up under the current root during `Build`, so the root must point
    // at the fixtures by then.
    Resources::SetRoot(CAROM_TEST_FIXTURES_DIR "/data");
    // The fixture level's start marker holds no components; a level target's prefab node is used
    // here as the inner prefab: "Prefabs/Level/Level_0_1" root carries one LevelDataMono.
    auto outer = nlohmann::json::parse(R"({"format": 1, "root": {"name": "Root", "children": [
        {"name": "Copy", "prefab": "Prefabs/Level/Level_0_1",
         "components": [{"type": "LevelDataMono", "ID": [4, 2]}]}]}})");
    std::vector<PrefabIssue> issues;
    auto tree = Prefab::Build(Prefab::FromJson("Outer", outer), scene, issues);
    // Set back before the next assertion, because a failing `ASSERT_TRUE` returns at once and
    // would leave the fixture root to later tests.
    Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    ASSERT_TRUE(issues.empty()) << issues.front().ToString();
    SceneObject* copy = tree->GetTransform()->Find("Copy")->GetGameObject();
    auto monos = copy->GetComponents<GameLogic::Config::LevelDataMono>();
    ASSERT_EQ(monos.size(), 1u) << "overridden, not added";
    EXPECT_EQ(monos[0]->data.ID, GameLogic::LevelID(4, 2));
}
