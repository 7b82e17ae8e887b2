// Group looks: theme documents, their errors (as the level checker and a game report them), the
// look a level puts on the table and the scene, and the goal ring under each target.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "effects/GoalRing.h"
#include "game/GameSession.h"
#include "game/LevelChecker.h"
#include "game/SceneSetup.h"
#include "level/LevelManager.h"
#include "level/LevelTheme.h"
#include "level/Theme.h"
#include "objects/LevelTarget.h"
#include "objects/NormalWall.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/SceneObject.h"
#include "support/LogCapture.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// A shipped theme to start fixtures from.
json Meadow() {
    std::ifstream in(fs::path(CAROM_SOURCE_DATA_DIR) / "Themes" / "Meadow.json");
    return json::parse(in);
}

// A data root laid over the shipped data, with files written by the test.
class ThemeRoot : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and the test's name keep tests that run side by side out of each other's
        // directories.
        _root = fs::temp_directory_path() / ("carom-themes-" + std::to_string(::getpid()) + "-" +
                                             ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(_root);
        fs::create_directories(_root / "Themes");
        fs::create_directories(_root / "Prefabs" / "Level");
        // The test's directory comes first, so a file written there hides the shipped file of the
        // same name, while whatever the test did not write still comes from the shipped data.
        engine::Resources::SetRoots({_root, CAROM_SOURCE_DATA_DIR});
        std::string error;
        ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    }
    void TearDown() override {
        // The roots are global to the process, so they go back to the shipped data before the
        // directory is deleted; otherwise a later test would look things up in a directory that is
        // gone.
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        fs::remove_all(_root);
    }
    void Write(const std::string& name, const std::string& text) {
        // The name is relative to the test's root, and its directory must already exist, since a
        // stream creates none; SetUp makes the two that are needed. The temporary stream closes at
        // the end of the statement, so the file is complete on return.
        std::ofstream(_root / name) << text;
    }
    // The shipped level 0-1 with its theme replaced by `theme`.
    fs::path LevelWithTheme(const std::string& theme) {
        std::ifstream in(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs" / "Level" / "Level_0_1.json");
        json doc = json::parse(in);
        for (auto& c : doc["root"]["components"])
            if (c["type"] == "LevelTheme") c["Theme"] = theme;
        // Keeping the shipped file name makes this copy stand in for level 0-1 when a game session
        // looks the level up. The returned path is for the checker, which takes a file.
        fs::path file = _root / "Prefabs" / "Level" / "Level_0_1.json";
        std::ofstream(file) << doc.dump(1);
        return file;
    }
    fs::path _root;
};

// Gives null when the level has no Floor/Table, so a caller can assert on the result instead of
// crashing on a missing node.
engine::MeshRenderer* FloorRenderer(engine::SceneObject* level) {
    engine::Transform* table = level->GetTransform()->Find("Floor/Table");
    return table ? table->GetGameObject()->GetComponent<engine::MeshRenderer>() : nullptr;
}

}  // namespace

TEST(Theme, EveryShippedThemeLoadsAndEveryShippedLevelHasOne) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    int themes = 0;
    for (auto& e : fs::directory_iterator(fs::path(CAROM_SOURCE_DATA_DIR) / "Themes")) {
        std::string error;
        // Themes are asked for by resource name, without the extension: Meadow.json is loaded as
        // "Themes/Meadow".
        auto t = GameLogic::Theme::Load("Themes/" + e.path().stem().string(), &error);
        ASSERT_TRUE(t) << error;
        EXPECT_TRUE(t->floor->MainTexture()) << e.path() << ": the floor has no texture";
        EXPECT_NE(t->backdropTop, t->backdropBottom) << e.path() << ": the backdrop is no gradient";
        ++themes;
    }
    // With an empty directory the loop above would check nothing and still pass.
    EXPECT_GT(themes, 0);
    for (auto& e : fs::directory_iterator(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs" / "Level")) {
        json doc = json::parse(std::ifstream(e.path()));
        // A level without the component would skip the theme check below without a word, so its
        // presence is recorded and tested on its own.
        bool found = false;
        for (auto& c : doc["root"]["components"])
            if (c["type"] == "LevelTheme") {
                found = true;
                std::string error;
                EXPECT_TRUE(GameLogic::Theme::Load(c["Theme"].get<std::string>(), &error)) << e.path() << ": " << error;
            }
        EXPECT_TRUE(found) << e.path() << " has no LevelTheme";
    }
}

TEST_F(ThemeRoot, BadThemesNameTheFileAndTheField) {
    struct Case {
        const char* name;
        std::function<void(json&)> spoil;
        const char* expected;  // "field: problem"
    };
    const Case cases[] = {
        {"MissingTexture", [](json& t) { t["floor"]["texture"] = "Image/Theme/NoSuchTile"; },
         "floor.texture: no texture \"Image/Theme/NoSuchTile\""},
        {"ClimbingTexture", [](json& t) { t["floor"]["texture"] = "../../etc/passwd"; },
         "floor.texture: no texture \"../../etc/passwd\""},
        {"NoWall", [](json& t) { t.erase("wall"); }, "wall: missing"},
        {"BadFloat", [](json& t) { t["wall"]["floats"]["_Glossiness"] = "shiny"; },
         "wall.floats._Glossiness: expected a number"},
        {"BadColour", [](json& t) { t["backdrop"]["top"] = "blue"; }, "backdrop.top: expected [r, g, b] or \"#RRGGBB\""},
        {"NoFog", [](json& t) { t.erase("fog"); }, "fog: missing"},
        {"LightFromBelow", [](json& t) { t["light"]["rotation"] = {-30, 0, 0}; }, "light.rotation: pitch must be"},
        {"Blinding", [](json& t) { t["light"]["intensity"] = 40; }, "light.intensity: expected a number from 0 to 4"},
        {"NoAmbient", [](json& t) { t["light"].erase("ambient"); }, "light.ambient: missing"},
        {"Format2", [](json& t) { t["format"] = 2; }, "format: only format 1 is read"},
    };
    for (const auto& c : cases) {
        // Each case spoils a fresh copy of a valid theme, so its one change is the only reason for
        // the load to fail and no case inherits the damage of the one before.
        json t = Meadow();
        c.spoil(t);
        Write(std::string("Themes/") + c.name + ".json", t.dump());
        std::string error;
        EXPECT_FALSE(GameLogic::Theme::Load(std::string("Themes/") + c.name, &error)) << c.name;
        std::string file = (_root / "Themes" / (std::string(c.name) + ".json")).string();
        // Only the start of the message is compared, which lets an expectation stop early:
        // "light.rotation: pitch must be" leaves the permitted range out of the test.
        EXPECT_EQ(error.rfind(file + ": " + c.expected, 0), 0u) << c.name << ": " << error;
    }
    // The object is cut off after its first field, so parsing itself fails. There is no field to
    // name then, and the message has "/" in the field's place.
    Write("Themes/NotJson.json", "{\"format\": 1,");
    std::string error;
    EXPECT_FALSE(GameLogic::Theme::Load("Themes/NotJson", &error));
    EXPECT_NE(error.find("NotJson.json: /: not valid JSON"), std::string::npos) << error;
    EXPECT_FALSE(GameLogic::Theme::Load("Themes/Nowhere", &error));
    // The name is in neither root, so there is no full path to report; the message gives the
    // requested name with .json added.
    EXPECT_EQ(error, "Themes/Nowhere.json: /: no such theme");
}

TEST_F(ThemeRoot, TheLevelCheckerReportsABrokenThemeAsAProblemOfTheLevel) {
    json t = Meadow();
    t["floor"]["texture"] = "Image/Theme/NoSuchTile";
    Write("Themes/Broken.json", t.dump());
    fs::path level = LevelWithTheme("Themes/Broken");
    std::vector<std::string> problems;
    EXPECT_FALSE(carom::LevelChecker({}).CheckFile(level, problems));
    ASSERT_EQ(problems.size(), 1u);
    // The message nests from the outside in: the level file, the level's name, the component's
    // field, and then the theme's own error with its own file and field.
    EXPECT_EQ(problems[0], level.string() + ": Level_0_1: LevelTheme.Theme: " + (_root / "Themes" / "Broken.json").string() +
                               ": floor.texture: no texture \"Image/Theme/NoSuchTile\"");

    // Emptied so that the count below covers the second check alone.
    problems.clear();
    level = LevelWithTheme("Themes/Missing");
    EXPECT_FALSE(carom::LevelChecker({}).CheckFile(level, problems));
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], level.string() + ": Level_0_1: LevelTheme.Theme: Themes/Missing.json: /: no such theme");
}

TEST_F(ThemeRoot, ABrokenThemeLeavesTheDefaultLookWithOneLoggedError) {
    json t = Meadow();
    // A bare number is neither a list of three nor a "#RRGGBB" string, so the backdrop cannot be
    // read.
    t["backdrop"]["bottom"] = 7;
    Write("Themes/Broken.json", t.dump());
    LevelWithTheme("Themes/Broken");
    // The capture has to exist before the session starts, because the theme may be loaded and its
    // error logged during the start.
    LogCapture log;
    carom::GameSession session({GameLogic::LevelID{0, 1}, 1});
    ASSERT_TRUE(session.Start());
    // Running on for thirty frames would show an error that repeats each frame; the count below
    // must still be 1.
    for (int i = 0; i < 30; ++i) session.Frame();
    engine::SceneObject* level = session.Levels()->LevelRoot();
    ASSERT_TRUE(level);
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains("Level_0_1: theme \"Themes/Broken\" not used, the level has the default look: ")) << log.lines.size();
    EXPECT_TRUE(log.Contains("backdrop.bottom: expected"));
    // The prefab's floor and the scene's solid backdrop.
    engine::MeshRenderer* floor = FloorRenderer(level);
    ASSERT_TRUE(floor);
    // A themed floor has a texture, as the shipped themes are tested to have, so an untextured
    // floor in the prefab's own colour shows that nothing of the theme reached it.
    EXPECT_FALSE(floor->SharedMaterial()->MainTexture());
    EXPECT_EQ(floor->SharedMaterial()->GetColor(), engine::Color::FromRgb(0x4FA98C));
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_TRUE(camera);
    // Equal top and bottom colours make the backdrop solid; a theme's gradient needs two different
    // ones.
    EXPECT_EQ(camera->BackgroundColor(), camera->BackgroundBottomColor());
    // The ball may already be ready after the thirty frames, so that is asked first, and up to 120
    // more frames are run only if it is not.
    EXPECT_TRUE(session.Driver().BallReady() || session.RunUntil([&] { return session.Driver().BallReady(); }, 120))
        << "the level plays on";
}

TEST(LevelTheme, TheLevelInPlayWearsItsGroupsTheme) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    // Loaded here as the reference for the checks below, which compare the playing level with this
    // theme instead of with fixed colours.
    auto meadow = GameLogic::Theme::Load("Themes/Meadow", &error);
    ASSERT_TRUE(meadow) << error;
    LogCapture log;
    carom::GameSession session({GameLogic::LevelID{0, 3}, 1});
    ASSERT_TRUE(session.Start());
    for (int i = 0; i < 30; ++i) session.Frame();
    EXPECT_EQ(log.Count(engine::ELogLevel::Error), 0u);
    engine::SceneObject* level = session.Levels()->LevelRoot();
    ASSERT_TRUE(level);
    // This compares the materials themselves, not their colours: the floor must wear the same
    // shared material that the Load above returned, so a look-alike copy would fail.
    EXPECT_EQ(FloorRenderer(level)->SharedMaterial(), meadow->floor);
    for (auto* wall : level->GetComponentsInChildren<GameLogic::NormalWall>()) {
        EXPECT_EQ(wall->Renderer->SharedMaterial(), meadow->wall) << wall->GetGameObject()->Name();
        // InitColor holds a material in spite of its name. It must be the theme's as well, or the
        // wall would keep a record of the look it had before the theme.
        EXPECT_EQ(wall->InitColor, meadow->wall);
    }
    engine::Camera* camera = engine::Camera::Main();
    EXPECT_EQ(camera->BackgroundColor(), meadow->backdropTop);
    EXPECT_EQ(camera->BackgroundBottomColor(), meadow->backdropBottom);
    engine::Light* sun = session.Scene().FindObjectOfType<engine::Light>();
    ASSERT_TRUE(sun);
    EXPECT_EQ(sun->GetColor(), meadow->lightColor);
    EXPECT_EQ(sun->Ambient(), meadow->ambient);
    // The theme stores the light's angles, so they are turned into the direction they shine in and
    // compared as vectors. The small tolerance absorbs rounding in the rotation maths.
    engine::Vector3 shines = engine::Quaternion::Euler(meadow->lightRotation) * engine::Vector3::Forward();
    EXPECT_LT((sun->GetTransform()->Forward() - shines).Magnitude(), 1e-3f);
}

TEST(GoalRing, EachTargetsRingIsVisualOnlyAndGoesOutWhenItsTargetIsHit) {
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    std::string error;
    ASSERT_TRUE(carom::SceneSetup::LoadLayers(&error)) << error;
    // "First pins": a rack straight ahead of the ball, its head pin nearest.
    carom::GameSession session({GameLogic::LevelID{0, 1}, 1});
    ASSERT_TRUE(session.Start());
    // The shot further down is planned from the scene, so the ball must be waiting on its start
    // first.
    ASSERT_TRUE(session.RunUntil([&] { return session.Driver().BallReady(); }, 120));
    auto& targets = session.Levels()->LevelTargets;
    ASSERT_GT(targets.size(), 1u);
    GameLogic::LevelTarget* pin = nullptr;
    GoalRing* ring = nullptr;
    engine::MeshRenderer* ringRenderer = nullptr;
    for (auto& target : targets) {
        GameLogic::LevelTarget* t = target.Get();
        ASSERT_TRUE(t);
        // The ring is looked up below the target's own object, which ties each ring to its target.
        auto* r = t->GetGameObject()->GetComponentInChildren<GoalRing>();
        ASSERT_TRUE(r) << t->GetGameObject()->Name();
        EXPECT_TRUE(r->GetGameObject()->GetComponentsInChildren<engine::Collider>(true).empty()) << "the ring has a collider";
        auto* renderer = r->GetGameObject()->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer);
        EXPECT_FALSE(renderer->CastShadows());
        EXPECT_EQ(t->Renderer->GetGameObject()->Name(), "Body") << "the ring must not become the pin's renderer";
        // The shot goes along +z, so the target with the smallest z is the first in its way: of
        // pins at z = 9 and z = 10, the one at 9 is kept. Its ring and renderer are kept along
        // with it.
        if (!pin || t->GetTransform()->Position().z < pin->GetTransform()->Position().z) {
            pin = t;
            ring = r;
            ringRenderer = renderer;
        }
    }
    // Sixty frames without a shot show that the ring stays lit while its target is untouched, so
    // going out later can be put down to the hit.
    for (int i = 0; i < 60; ++i) session.Frame();
    EXPECT_TRUE(ringRenderer->Enabled());
    EXPECT_FALSE(ring->IsOut());

    // Aims straight up the table with no sideways part, which is enough to reach the head pin of
    // this rack.
    session.Driver().SetShots({carom::ShotDriver::PlanShot(session.Scene(), {0, 0, 1}, 3.0f)}, 5);
    ASSERT_TRUE(session.RunUntil([&] { return pin->IsHitting; }, 300)) << "the shot missed the head pin";
    // One frame after the hit the ring must still be there; together with the limit of 30 frames
    // below, this brackets the fade from both sides.
    session.Frame();
    EXPECT_FALSE(ring->IsOut()) << "the ring fades rather than snapping off";
    ASSERT_TRUE(session.RunUntil([&] { return ring->IsOut(); }, 30));
    // Once the ring is out its renderer must be off too, so that it is no longer drawn at all.
    EXPECT_FALSE(ringRenderer->Enabled());
}
