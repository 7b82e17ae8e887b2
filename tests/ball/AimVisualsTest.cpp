// The force arrow's band, the drag-start marker and the force circle.
#include <gtest/gtest.h>

#include <algorithm>

#include "ball/DrawDownPos.h"
#include "ball/DrawForce.h"
#include "ball/DrawForceCircle.h"
#include "platform/curves/BezierPath.h"
#include "platform/render/Camera.h"
#include "platform/render/Mesh.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"

using engine::Vector3;

namespace {

// Checks what the player sees while pulling a shot: the arrow's flat band, the marker at the start
// of the drag and the force circle. Each test gets its component from a static Init, then reads
// back the mesh, renderer or transform that the component's calls leave behind. Init is handed no
// scene, so the fixture makes its own scene active, and sets the resource root, before the test
// body runs. The arrow is one shared object whose mesh SetPosition1 rewrites and Clear empties.
class AimVisuals : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        scene.MakeActive();
    }
    engine::Scene scene;
};

// Width of the band at the sample nearest to `v` along the arrow (v: 0 at the ball, 1 at the cursor).
float WidthAt(const engine::Mesh& m, float v) {
    // Vertices come in pairs, even index on one side and odd on the other, so the scan goes two at
    // a time and the width is measured across the chosen pair. The mesh must hold at least one
    // pair.
    size_t best = 0;
    for (size_t i = 0; i + 1 < m.VertexCount(); i += 2)
        if (std::abs(m.Uv()[i].y - v) < std::abs(m.Uv()[best].y - v)) best = i;
    return (m.Vertices()[best] - m.Vertices()[best + 1]).Magnitude();
}

TEST_F(AimVisuals, ArrowBandWidthsTextureAndFacing) {
    auto* arrow = GameLogic::DrawForce::Init(nullptr);
    ASSERT_EQ(arrow, GameLogic::DrawForce::Init(nullptr));  // one shared instance
    // The band is twice the start radius wide at the ball (2 x 0.4 = 0.8), pinches to the end
    // radius itself halfway (0.24) and widens to twice that at the cursor (0.48).
    arrow->SetPosition1({1, 0, 2}, {1, 0, -1}, 0.4f, 0.24f);  // length 3
    const engine::Mesh& m = *arrow->GetMesh();
    ASSERT_GT(m.VertexCount(), 500u);  // samples 0.01 apart along ~3 units
    EXPECT_NEAR(WidthAt(m, 0.0f), 0.8f, 1e-4f);
    EXPECT_NEAR(WidthAt(m, 0.5f), 0.24f, 2e-3f);
    EXPECT_NEAR(WidthAt(m, 1.0f), 0.48f, 1e-4f);
    for (size_t i = 0; i < m.VertexCount(); i += 2) {
        EXPECT_EQ(m.Uv()[i].x, 0.0f);
        EXPECT_EQ(m.Uv()[i + 1].x, 1.0f);
        EXPECT_EQ(m.Normals()[i], Vector3::Up());
    }
    EXPECT_EQ(m.Uv().front().y, 0.0f);
    EXPECT_EQ(m.Uv().back().y, 1.0f);
    // Every triangle's front face looks up, where the camera is.
    const auto& t = m.Triangles();
    // n pairs of vertices enclose n - 1 quads of two triangles, hence six indices for each gap
    // between samples.
    ASSERT_EQ(t.size(), (m.VertexCount() / 2 - 1) * 6);
    for (size_t i = 0; i < t.size(); i += 3) {
        Vector3 a = m.Vertices()[t[i]], b = m.Vertices()[t[i + 1]], c = m.Vertices()[t[i + 2]];
        ASSERT_GT(Vector3::Cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
    }
    EXPECT_NEAR(m.GetBounds().Center().z, 0.5f, 1e-3f);
    arrow->Clear();
    EXPECT_EQ(m.VertexCount(), 0u);
}

TEST_F(AimVisuals, ARebuiltArrowIsTheBandThroughItsOwnCurves) {
    // Pulls that grow, shrink and grow again (the arrow reuses its arrays), on a turned and moved
    // arrow object, and on a tilted one (whose second side cannot be the first one mirrored): each
    // band is the one of its two curves, sampled afresh, with the full quad strip.
    auto* arrow = GameLogic::DrawForce::Init(nullptr);
    struct Pull {
        Vector3 start, end;
        float startRadius, endRadius;
    };
    // The pulls are about 2.7, 0.5, 3.0 and 3.2 units long, so the second needs far fewer samples
    // than the first, and leftovers from the longer band would break the size checks.
    const Pull pulls[] = {{{0, 0.2f, 0}, {1, 0.2f, -2.5f}, 0.45f, 0.3f}, {{0, 0.2f, 0}, {0.3f, 0.2f, 0.4f}, 0.3f, 0.2f},
                          {{2, 0, 1}, {-1, 0, 1.5f}, 0.4f, 0.24f}, {{0, 0.2f, 0}, {0, 0.2f, 3.2f}, 0.45f, 0.315f}};
    for (int placement = 0; placement < 3; ++placement) {
        engine::Transform* t = arrow->GetTransform();
        t->SetPosition(placement == 0 ? Vector3{} : Vector3{0.5f, 0.1f, -1});
        t->SetRotation(placement == 0 ? engine::Quaternion::Identity()
                       : placement == 1 ? engine::Quaternion::Euler(0, 30, 0)
                                        : engine::Quaternion::Euler(20, 0, 0));
        for (const Pull& p : pulls) {
            arrow->SetPosition1(p.start, p.end, p.startRadius, p.endRadius);
            std::vector<Vector3> local1, local2;
            // The curve points are in world space while mesh vertices are local to the arrow
            // object, so they are brought into its frame before sampling. Without this the moved
            // placements would not match.
            for (const Vector3& q : arrow->Point1()) local1.push_back(t->InverseTransformPoint(q));
            for (const Vector3& q : arrow->Point2()) local2.push_back(t->InverseTransformPoint(q));
            const auto side1 = engine::BezierPath(local1).SampleWithFractions(GameLogic::DrawForce::pointSpace);
            const auto side2 = engine::BezierPath(local2).SampleWithFractions(GameLogic::DrawForce::pointSpace);
            const engine::Mesh& m = *arrow->GetMesh();
            // Under tilt the two sides can differ in length and so in their number of samples; the
            // band pairs them only as far as the shorter list goes.
            const size_t n = std::min(side1.size(), side2.size());
            ASSERT_EQ(m.VertexCount(), 2 * n) << "placement " << placement;
            ASSERT_EQ(m.Uv().size(), 2 * n);
            ASSERT_EQ(m.Normals().size(), 2 * n);
            for (size_t i = 0; i < n; ++i) {
                ASSERT_LT(Vector3::Distance(m.Vertices()[2 * i], side1[i].position), 1e-4f) << "sample " << i;
                ASSERT_LT(Vector3::Distance(m.Vertices()[2 * i + 1], side2[i].position), 1e-4f) << "sample " << i;
                ASSERT_NEAR(m.Uv()[2 * i + 1].y, side2[i].fraction, 1e-4f);
                ASSERT_EQ(m.Normals()[2 * i + 1], Vector3::Up());
            }
            const auto& tri = m.Triangles();
            ASSERT_EQ(tri.size(), (n - 1) * 6);
            for (size_t q = 0; q + 1 < n; ++q) {
                const auto a = static_cast<uint32_t>(2 * q);
                // The two triangles share the diagonal from a + 1 to a + 2; for q = 1 they are 2,
                // 4, 3 and 3, 4, 5. The order matters because it decides which way the faces look.
                const std::vector<uint32_t> quad{a, a + 2, a + 1, a + 1, a + 2, a + 3};
                ASSERT_TRUE(std::equal(quad.begin(), quad.end(), tri.begin() + static_cast<std::ptrdiff_t>(6 * q))) << "quad " << q;
            }
        }
        arrow->Clear();  // a cleared mesh hands back empty arrays
    }
}

TEST_F(AimVisuals, ArrowHasAShadowlessRendererWithItsMaterial) {
    auto mat = std::make_shared<engine::Material>(engine::EShaderKind::Unlit);
    auto* arrow = GameLogic::DrawForce::Init(mat);
    scene.Step(1.0 / 60.0);
    auto* r = arrow->GetGameObject()->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->SharedMaterial(), mat);
    EXPECT_FALSE(r->CastShadows());
    EXPECT_FALSE(r->ReceiveShadows());
    // The renderer holds the very mesh that SetPosition1 rewrites, so a new pull is drawn without
    // assigning the mesh again.
    EXPECT_EQ(r->GetMesh().get(), arrow->GetMesh());
    EXPECT_EQ(arrow->GetGameObject()->Name(), "ForceMesh");
}

TEST_F(AimVisuals, StartMarkerFacesTheCameraAndHalfTransparent) {
    engine::SceneObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    // With this pitch a marker left unrotated fails the direction check below, since the dot
    // product would be cos 64 degrees, about 0.44.
    cam->GetTransform()->SetRotation(engine::Quaternion::Euler(64, 0, 0));
    cam->AddComponent<engine::Camera>();
    auto* marker = GameLogic::DrawDownPos::Init();
    engine::SceneObject* obj = marker->GetGameObject();
    EXPECT_EQ(obj->Name(), "startPoint");
    EXPECT_FALSE(obj->ActiveSelf());
    auto* sprite = obj->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->Sprite(), nullptr);
    EXPECT_EQ(sprite->GetColor(), (engine::Color{1, 1, 1, 0.5f}));
    EXPECT_EQ(obj->GetTransform()->LocalScale(), (Vector3{0.5f, 0.5f, 0.5f}));
    // The camera stays put while the marker goes to two spots, so equal forwards mean the marker
    // takes on the camera's direction and does not aim at its position.
    for (Vector3 p : {Vector3{0, 5, -9}, Vector3{6, 5, 10}}) {
        marker->SetPosition(p);
        EXPECT_TRUE(obj->ActiveSelf());
        EXPECT_EQ(obj->GetTransform()->Position(), p);
        // The sprite's front (-z of its object) points back along the camera's view.
        EXPECT_NEAR(Vector3::Dot(obj->GetTransform()->Forward(), cam->GetTransform()->Forward()), 1.0f, 1e-5f);
    }
    marker->Clear();
    EXPECT_FALSE(obj->ActiveSelf());
}

TEST_F(AimVisuals, ForceCircleClearStopsThePulse) {
    auto* circle = GameLogic::DrawForceCircle::Init(nullptr);
    scene.Step(1.0 / 60.0);
    ASSERT_NE(circle->GetMesh(), nullptr);
    // Clear resets the pulse as well as emptying the mesh; the mesh object itself survives and can
    // still be queried.
    circle->Clear();
    EXPECT_EQ(circle->ScaleFactor(), 0.0f);
    EXPECT_EQ(circle->ScaleSpeed(), 1.0f);
    EXPECT_EQ(circle->GetMesh()->VertexCount(), 0u);
    EXPECT_EQ(circle->GetGameObject()->Name(), "ForceCircleMesh");
}

}  // namespace
