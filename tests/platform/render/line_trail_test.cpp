#include <gtest/gtest.h>

#include "platform/app/HeadlessRunner.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/RibbonMesh.h"
#include "platform/render/TrailRenderer.h"
#include "platform/scene/Scene.h"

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

}  // namespace
