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

}  // namespace
