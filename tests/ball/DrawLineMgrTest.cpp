// Trajectory prediction against a small arena of box walls and targets.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "ball/DrawLineMgr.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/LineRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

using GameLogic::BallPathPoint;
using GameLogic::DrawLineMgr;
using engine::Vector3;

namespace {

// Aims a ball through an arena of boxes and compares the predicted path with positions worked out
// by hand. DrawLine sweeps a sphere along the aim, refills the caller's path with the hits and
// lays one line on each leg; SetLineState chooses between the short preview and the long one that
// bounces. Both are static and act on the instance that Init returns, so the scene must be active
// and the layers loaded before a test starts. Drawn legs are read back through Shown, which lists
// the lines in order along the path.
class Prediction : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        std::string error;
        // Box looks layers up by name, so the table has to be loaded first. A failed assertion
        // here also keeps the test body from running.
        ASSERT_TRUE(engine::Layers::Load(*engine::Resources::LoadJson("Settings/Layers"), &error)) << error;
        scene.MakeActive();
        lines = DrawLineMgr::Init(nullptr);
        ASSERT_NE(lines, nullptr);
    }

    engine::SceneObject* Box(Vector3 centre, Vector3 size, const std::string& tag, const std::string& layer,
                             bool trigger = false) {
        engine::SceneObject* o = scene.CreateObject(tag);
        o->SetTag(tag);
        o->SetLayer(engine::Layers::NameToLayer(layer));
        o->GetTransform()->SetPosition(centre);
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->SetSize(size);
        c->SetTrigger(trigger);
        return o;
    }
    // A wall across z whose near face is at z = `face`.
    void WallAcrossZ(float face, const std::string& tag = "NormalWall") {
        // Sizes are full extents, so half the depth of 1 is added to the face: a face at 3 gives a
        // centre of 3.5 and a wall from 3 to 4.
        Box({0, 0, face + 0.5f}, {20, 2, 1}, tag, "LevelObj");
    }

    std::vector<const DrawLineMgr::LineInfo*> Shown() const { return lines->ShownLines(); }
    float TotalLength() const {
        float sum = 0;
        for (auto* l : Shown()) sum += (l->line->GetPosition(1) - l->line->GetPosition(0)).Magnitude();
        return sum;
    }

    engine::Scene scene;
    DrawLineMgr* lines = nullptr;
    std::vector<BallPathPoint> path;
    static constexpr float Radius = 0.5f;
};

// The line ends at the ball's centre on contact, not at the wall: 3 - (0.5 - 0.01) = 2.51. Short
// mode stops there and reports no bounce in the path.
TEST_F(Prediction, ShortModeStopsWhereTheBallTouchesTheWallWithoutPathPoints) {
    WallAcrossZ(3.0f);
    path = {{{9, 9, 9}, {1, 0, 0}}};  // refilled, not appended to
    DrawLineMgr::DrawLine({0, 0, 0}, {0, 0, 1}, Radius, {1, 1, 1, 1}, path);
    EXPECT_TRUE(path.empty());
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->line->GetPosition(0), Vector3::Zero());
    // The sweep's sphere is 0.01 smaller than the ball.
    EXPECT_NEAR(shown[0]->line->GetPosition(1).z, 3.0f - (Radius - 0.01f), 1e-3f);
    EXPECT_TRUE(shown[0]->line->Enabled());
}

TEST_F(Prediction, ShortModeInTheOpenDrawsFiveUnits) {
    // The aim's own length does not count: (3, 0, 4) becomes (0.6, 0, 0.8), and five units of that
    // from (1, 0, 2) end at (4, 0, 6).
    DrawLineMgr::DrawLine({1, 0, 2}, {3, 0, 4}, Radius, {1, 1, 1, 1}, path);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NEAR((Shown()[0]->line->GetPosition(1) - Vector3{4, 0, 6}).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(Prediction, LongModeStraightAtAWallBouncesBackWithinTwentyUnits) {
    DrawLineMgr::SetLineState(true);
    WallAcrossZ(2.0f);
    // The first leg takes 1.51 units to the contact, which leaves 18.49 for the way back. The path
    // point holds the place of contact and the direction after it, not the one before.
    DrawLineMgr::DrawLine({0, 0, 0}, {0, 0, 1}, Radius, {0, 1, 0, 1}, path);
    ASSERT_EQ(path.size(), 1u);
    EXPECT_NEAR(path[0].point.z, 2.0f - (Radius - 0.01f), 1e-3f);
    EXPECT_NEAR(path[0].dir.z, -1.0f, 1e-5f);
    EXPECT_EQ(Shown().size(), 2u);
    EXPECT_LE(TotalLength(), 20.0f + 1e-3f);
    EXPECT_NEAR(TotalLength(), 20.0f, 1e-3f);
}

TEST_F(Prediction, LongModeInABoxMakesFourBouncesThenAFreeSegment) {
    DrawLineMgr::SetLineState(true);
    WallAcrossZ(3.0f);
    WallAcrossZ(-4.0f);  // fills z in [-4, -3]
    Box({3.5f, 0, 0}, {1, 2, 20}, "BounceWall", "LevelObj");
    Box({-3.5f, 0, 0}, {1, 2, 20}, "NormalWall", "LevelObj");
    // The ball's centre can move within 2.51 of the middle in x and z. Along this aim a fifth wall
    // hit would come after about 14.9 units, still inside the 20, so the number of bounces and not
    // the length ends the path points. The fifth line is the leg after the last bounce.
    DrawLineMgr::DrawLine({0, 0, 0}, Vector3{1, 0, 1.7f}, Radius, {1, 1, 1, 1}, path);
    ASSERT_EQ(path.size(), 4u);
    for (const BallPathPoint& p : path) {
        EXPECT_NEAR(p.point.y, 0.0f, 1e-5f);
        EXPECT_NEAR(p.dir.Magnitude(), 1.0f, 1e-5f);
    }
    EXPECT_EQ(Shown().size(), 5u);
    EXPECT_LE(TotalLength(), 20.0f + 1e-3f);
    // Each segment starts where the previous one ended.
    auto shown = Shown();
    for (size_t i = 1; i < shown.size(); ++i)
        EXPECT_NEAR((shown[i]->line->GetPosition(0) - shown[i - 1]->line->GetPosition(1)).Magnitude(), 0.0f, 1e-4f);
}

TEST_F(Prediction, LongModeEndsAtTheFirstObjectThatIsNotAWall) {
    struct Case {
        const char* what;
        const char* tag;
        const char* layer;
        bool trigger;
    };
    for (Case c : {Case{"target", "LevelTarget", "LevelTarget", false}, Case{"prop trigger", "Accelerator", "LevelObj", true}}) {
        SCOPED_TRACE(c.what);
        DrawLineMgr::SetLineState(true);
        engine::SceneObject* o = Box({0, 0, 2.5f}, {1, 1, 1}, c.tag, c.layer, c.trigger);
        // Stands behind the object so that a sweep passing through it would bounce here and add a
        // second line.
        engine::SceneObject* beyond = Box({0, 0, 8}, {20, 2, 1}, "NormalWall", "LevelObj");
        DrawLineMgr::DrawLine({0, 0, 0}, {0, 0, 1}, Radius, {1, 1, 1, 1}, path);
        ASSERT_EQ(path.size(), 1u);
        EXPECT_NEAR(path[0].point.z, 2.0f - (Radius - 0.01f), 1e-3f);
        // A zero direction marks a hit that the ball does not bounce from, which is how a reader
        // of the path tells it from a wall.
        EXPECT_EQ(path[0].dir, Vector3::Zero());
        EXPECT_EQ(Shown().size(), 1u);
        scene.Destroy(o);
        scene.Destroy(beyond);
        // Destroyed objects go at the end of the frame; without this call the first case's box
        // could still block the second case's sweep.
        scene.EndFrame();
    }
}

TEST_F(Prediction, LinesAreOpaqueAndLeftoverSegmentsAreDisabled) {
    DrawLineMgr::SetLineState(true);
    WallAcrossZ(2.0f);
    DrawLineMgr::DrawLine({0, 0, 0}, {0, 0, 1}, Radius, {1, 0.5f, 0, 0.1f}, path);
    ASSERT_EQ(Shown().size(), 2u);
    for (auto* l : Shown()) {
        EXPECT_EQ(l->line->StartColor(), (engine::Color{1, 0.5f, 0, 1}));
        EXPECT_EQ(l->line->EndColor(), (engine::Color{1, 0.5f, 0, 1}));
        EXPECT_EQ(l->line->TextureMode(), engine::ELineTextureMode::Tile);
        EXPECT_FLOAT_EQ(l->line->StartWidth(), 0.3f);
    }
    DrawLineMgr::SetLineState(false);
    // This aim runs beside the wall and in short mode, so it needs one line where the previous
    // drawing needed two.
    DrawLineMgr::DrawLine({0, 0, 0}, {1, 0, 0}, Radius, {1, 1, 1, 1}, path);
    ASSERT_EQ(lines->LineInfos().size(), 2u);  // pooled, not recreated
    EXPECT_TRUE(lines->LineInfos()[0]->line->Enabled());
    EXPECT_FALSE(lines->LineInfos()[1]->line->Enabled());
    DrawLineMgr::HideLine();
    EXPECT_FALSE(lines->LineInfos()[0]->line->Enabled());
}

TEST_F(Prediction, LastSegmentIsTiltedByTheStartHeight) {
    // The start is raised by 1 and the aim is level, so the line runs from (0, 1, 0) to (0, 1, 5).
    DrawLineMgr::DrawLine({0, 1, 0}, {0, 0, 1}, Radius, {1, 1, 1, 1}, path);
    ASSERT_EQ(Shown().size(), 1u);
    // Drawn at the start height, but the free end lies at start + (0, 1, 1) x 5 flattened.
    Vector3 end = Shown()[0]->line->GetPosition(1);
    EXPECT_NEAR(end.y, 1.0f, 1e-5f);
    EXPECT_NEAR(end.z, 5.0f, 1e-4f);
}

// A held aim is drawn again without sweeping while the world stands still, so each change between
// two drawings of the same aim must show: the drawing equals a fresh one (the same aim drawn after a
// different aim, which sweeps every leg again) and differs from the one before the change.
TEST_F(Prediction, AHeldAimFollowsEveryChangeOfTheWorld) {
    DrawLineMgr::SetLineState(true);
    WallAcrossZ(3.0f);
    WallAcrossZ(-4.0f);
    engine::SceneObject* right = Box({3.5f, 0, 0}, {1, 2, 20}, "BounceWall", "LevelObj");
    Box({-3.5f, 0, 0}, {1, 2, 20}, "NormalWall", "LevelObj");
    engine::SceneObject* ball = Box({-1.5f, 0, 1}, {0.5f, 0.5f, 0.5f}, "Ball", "LevelObj");
    auto* body = ball->AddComponent<engine::RigidBody>();
    body->SetUseGravity(false);
    const Vector3 aim{1, 0, 1.7f};
    // Returns copies of the path and the line ends, because the next drawing overwrites both.
    auto draw = [&](Vector3 dir) {
        DrawLineMgr::DrawLine({0, 0, 0}, dir, Radius, {1, 1, 1, 1}, path);
        std::vector<Vector3> ends;
        for (auto* l : Shown()) ends.push_back(l->line->GetPosition(1));
        return std::make_pair(path, ends);
    };
    auto same = [](const std::pair<std::vector<BallPathPoint>, std::vector<Vector3>>& a,
                   const std::pair<std::vector<BallPathPoint>, std::vector<Vector3>>& b) {
        // Sizes are compared first so that the loop below can index both paths.
        if (a.first.size() != b.first.size() || a.second != b.second) return false;
        for (size_t i = 0; i < a.first.size(); ++i)
            if (!(a.first[i].point == b.first[i].point) || !(a.first[i].dir == b.first[i].dir)) return false;
        return true;
    };
    // The body at rest falls asleep; held frames of a sleeping world repeat the drawing.
    for (int i = 0; i < 30; ++i) scene.Physics().Step(0.02f);
    auto before = draw(aim);
    const uint64_t swept = lines->SweepCount();
    EXPECT_TRUE(same(draw(aim), before));
    EXPECT_EQ(lines->SweepCount(), swept) << "a held aim swept again";
    // A different aim drops the held result, and drawing the first aim again afterwards makes it
    // the held one before the first change is applied.
    draw(Vector3{1, 0, 1.3f});
    EXPECT_GT(lines->SweepCount(), swept) << "a new aim was answered without sweeping";
    draw(aim);

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    // The changes add up, each one applied to the world the last one left: the same wall is moved,
    // then no longer counts as a wall, then is no longer seen by the sweep.
    const Case cases[] = {
        {"a wall moved", [&] { right->GetTransform()->SetPosition({3.2f, 0, 0}); }},
        {"a wall retagged", [&] { right->SetTag("Post"); }},
        {"a wall's layer left the mask", [&] { right->SetLayer(engine::Layers::NameToLayer("Default")); }},
        {"a body rolled into the path", [&] {
             // Ten steps of 0.02 s at 10.5 u/s carry the body 2.1 units, from x = -1.5 to 0.6. At
             // its z of 1 the aim passes x = 1 / 1.7, about 0.59.
             body->SetVelocity({10.5f, 0, 0});  // onto the first leg
             for (int i = 0; i < 10; ++i) scene.Physics().Step(0.02f);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        c.apply();
        // Drawn straight after the change with the aim still held, so a result kept from before
        // the change would be caught here.
        auto held = draw(aim);
        draw(Vector3{1, 0, 1.3f});
        auto fresh = draw(aim);
        EXPECT_TRUE(same(held, fresh));
        // Shows that the change really alters this path. If it did not, an outdated drawing would
        // equal the fresh one and the check above would prove nothing.
        EXPECT_FALSE(same(held, before));
        before = held;
    }
}

}  // namespace
