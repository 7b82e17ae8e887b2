#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/app/HeadlessRunner.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RibbonMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"

using namespace engine;

namespace {

TEST(RibbonMeshTest, WidthFacesTheViewerAndTiledUvCountsWorldUnits) {
    Mesh m;
    // Along +x, viewer above: the band lies flat in xz.
    RibbonMesh::Build(m, {{0, 0, 0}, {3, 0, 0}}, {0.4f, 0.2f}, {Color::White(), Color::Black()}, {1.5f, 10, 0},
                      ELineTextureMode::Tile);
    ASSERT_EQ(m.VertexCount(), 4u);
    EXPECT_NEAR(Vector3::Distance(m.Vertices()[0], m.Vertices()[1]), 0.4f, 1e-5f);
    EXPECT_NEAR(Vector3::Distance(m.Vertices()[2], m.Vertices()[3]), 0.2f, 1e-5f);
    for (auto& v : m.Vertices()) EXPECT_NEAR(v.y, 0.0f, 1e-5f);
    EXPECT_FLOAT_EQ(m.Uv()[2].x, 3.0f);
    EXPECT_FLOAT_EQ(m.Uv()[1].y, 1.0f);
    EXPECT_EQ(m.Colors()[3], Color::Black());
    RibbonMesh::Build(m, {{0, 0, 0}}, {}, {}, {}, ELineTextureMode::Stretch);
    EXPECT_EQ(m.VertexCount(), 0u);  // one point draws nothing
}

class TrailTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject* o = scene.CreateObject("Ball");
        trail = o->AddComponent<TrailRenderer>();
        trail->SetTime(0.5f);
        trail->SetMinVertexDistance(0.05f);
    }
    void MoveFrames(int n, Vector3 step) {
        for (int i = 0; i < n; ++i) {
            trail->GetTransform()->Translate(step);
            runner.StepFrame();
        }
    }
    Scene scene;
    HeadlessRunner runner{scene};
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailTest, RecordsMovementAndForgetsOldPoints) {
    MoveFrames(10, {0.1f, 0, 0});
    EXPECT_EQ(trail->PositionCount(), 10u);
    MoveFrames(60, {0.1f, 0, 0});  // one second: only the last 0.5 s stays
    EXPECT_NEAR(static_cast<double>(trail->PositionCount()), 31.0, 1.0);
    // Standing still adds nothing and the history drains to the object's own position.
    MoveFrames(40, {0, 0, 0});
    ASSERT_EQ(trail->PositionCount(), 1u);
    EXPECT_EQ(trail->GetPosition(0), trail->GetTransform()->Position());
}

TEST_F(TrailTest, ClearErasesTheHistory) {
    MoveFrames(10, {0.1f, 0, 0});
    ASSERT_GT(trail->PositionCount(), 0u);
    trail->Clear();
    EXPECT_EQ(trail->PositionCount(), 0u);
    // After a teleport the trail restarts from the new place only.
    trail->GetTransform()->SetPosition({100, 0, 0});
    trail->Clear();
    runner.StepFrame();
    ASSERT_EQ(trail->PositionCount(), 1u);
    EXPECT_EQ(trail->GetPosition(0), (Vector3{100, 0, 0}));
}

// The width curve's keys are evenly spaced over the trail's age and joined linearly; without one
// the width runs from startWidth to endWidth. The band drawn follows it.
TEST_F(TrailTest, WidthCurveShapesTheBand) {
    trail->SetWidth(0.8f, 0.2f);
    struct Case {
        std::vector<float> curve;
        float age, width;
    };
    for (const Case& c : {Case{{}, 0.0f, 0.8f}, Case{{}, 0.5f, 0.5f}, Case{{0.2f, 1.0f, 0.0f}, 0.0f, 0.2f},
                          Case{{0.2f, 1.0f, 0.0f}, 0.25f, 0.6f}, Case{{0.2f, 1.0f, 0.0f}, 0.5f, 1.0f},
                          Case{{0.2f, 1.0f, 0.0f}, 0.75f, 0.5f}, Case{{0.2f, 1.0f, 0.0f}, 1.0f, 0.0f},
                          Case{{0.2f, 1.0f, 0.0f}, -1.0f, 0.2f}, Case{{0.2f, 1.0f, 0.0f}, 2.0f, 0.0f},
                          Case{{0.7f}, 0.3f, 0.7f}}) {
        trail->SetWidthCurve(c.curve);
        EXPECT_NEAR(trail->WidthAt(c.age), c.width, 1e-5f) << c.curve.size() << " keys, age " << c.age;
    }
    trail->SetWidthCurve({0.3f, 1.2f});
    MoveFrames(40, {0.1f, 0, 0});  // longer than the trail's 0.5 s: the oldest point is almost 0.5 s old
    std::vector<DrawItem> items;
    RenderContext ctx;
    ctx.cameraPosition = {1, 10, 0};
    ctx.items = &items;
    trail->Collect(ctx);
    ASSERT_EQ(items.size(), 1u);
    const auto& v = items[0].mesh->Vertices();
    ASSERT_GE(v.size(), 4u);
    EXPECT_NEAR(Vector3::Distance(v[0], v[1]), 0.3f, 1e-4f) << "the head takes the first key";
    EXPECT_GT(Vector3::Distance(v[v.size() - 2], v[v.size() - 1]), 1.1f) << "the oldest point nears the last key";
}

// A line keeps the band it built while nothing it is drawn from changes (its mesh version stands,
// so the GL side uploads nothing and a kept picture stays valid), and every change rebuilds it.
TEST(LineRendererTest, RebuildsTheBandOnlyWhenPointsLookOrViewerChange) {
    Scene scene;
    SceneObject* o = scene.CreateObject("Line");
    auto* line = o->AddComponent<LineRenderer>();
    line->SetPositions({{0, 0, 0}, {4, 0, 0}});
    line->SetWidth(0.2f, 0.2f);
    std::vector<DrawItem> items;
    RenderContext ctx;
    ctx.cameraPosition = {2, 10, 0};
    ctx.items = &items;
    auto collect = [&] {
        items.clear();
        line->Collect(ctx);
        return line->BuiltMesh().Version();
    };
    uint64_t version = collect();
    EXPECT_EQ(collect(), version) << "nothing changed";

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"a point moved", [&] { line->SetPosition(1, {4, 0, 1}); }},
        {"the width", [&] { line->SetWidth(0.2f, 0.4f); }},
        {"the colours", [&] { line->SetColors(Color::White(), Color::Black()); }},
        {"the texture mode", [&] { line->SetTextureMode(ELineTextureMode::Tile); }},
        {"the viewer", [&] { ctx.cameraPosition = {2, 10, 5}; }},
        {"local points under a moved object", [&] {
             line->SetUseWorldSpace(false);
             collect();
             o->GetTransform()->SetPosition({0, 0, 3});
         }},
    };
    for (const Case& c : cases) {
        c.apply();
        const uint64_t now = collect();
        EXPECT_NE(now, version) << c.change;
        version = now;
        // What is drawn is what a fresh build of the same inputs gives.
        Mesh fresh;
        std::vector<Vector3> world = line->Positions();
        if (!line->UseWorldSpace())
            for (auto& p : world) p = o->GetTransform()->TransformPoint(p);
        RibbonMesh::Build(fresh, world, {line->StartWidth(), line->EndWidth()}, {line->StartColor(), line->EndColor()},
                          ctx.cameraPosition, line->TextureMode());
        EXPECT_EQ(line->BuiltMesh().Vertices(), fresh.Vertices()) << c.change;
        EXPECT_EQ(line->BuiltMesh().Colors(), fresh.Colors()) << c.change;
        EXPECT_EQ(line->BuiltMesh().Uv(), fresh.Uv()) << c.change;
        ASSERT_EQ(items.size(), 1u);
    }
}

}  // namespace
