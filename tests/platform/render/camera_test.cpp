/*
 * Checks that the camera's mappings between pixels, viewport, world and clip space agree with each
 * other and with plain trigonometry. Every test uses the fixture's portrait screen of 540 by 960
 * and its camera with a vertical field of view of 60°. Main is looked up in the active scene, so
 * the fixture activates its own.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetSize(540, 960);
        scene.MakeActive();
        SceneObject* o = scene.CreateObject("Main Camera");
        o->SetTag("MainCamera");
        // A position off the origin and a turn about two axes let a mistake in translation or
        // rotation show up.
        o->GetTransform()->SetPosition({1, 8, -6});
        o->GetTransform()->SetEulerAngles({50, 20, 0});
        cam = o->AddComponent<Camera>();
        cam->SetFieldOfView(60);
    }
    Scene scene;
    Camera* cam = nullptr;
};

TEST_F(CameraTest, CentreRayPointsAlongForward) {
    Ray r = cam->ScreenPointToRay({270, 480});
    Vector3 f = cam->GetTransform()->Forward();
    EXPECT_LT(Vector3::Angle(r.direction, f), 1e-3f);
    EXPECT_NEAR(r.direction.Magnitude(), 1.0f, 1e-5f);
    // Starts on the near plane.
    EXPECT_NEAR(Vector3::Dot(r.origin - cam->GetTransform()->Position(), f), cam->NearClipPlane(), 1e-4f);
}

TEST_F(CameraTest, EdgeAndCornerRaysMatchTheFieldOfView) {
    Vector3 f = cam->GetTransform()->Forward();
    // Top centre: half the vertical field of view.
    EXPECT_NEAR(Vector3::Angle(cam->ScreenPointToRay({270, 960}).direction, f), 30.0f, 1e-3f);
    // Corner: the diagonal of the frustum.
    float tanY = std::tan(30.0f * Mathf::Deg2Rad);
    // The horizontal extent follows from the aspect: 0.577 × 0.5625 = 0.325, which gives a corner
    // angle of about 33.5°.
    float tanX = tanY * 540.0f / 960.0f;
    float expected = std::atan(std::sqrt(tanX * tanX + tanY * tanY)) * Mathf::Rad2Deg;
    // Pixel y counts from the bottom, so (540, 0) is the bottom-right corner.
    Ray corner = cam->ScreenPointToRay({540, 0});
    EXPECT_NEAR(Vector3::Angle(corner.direction, f), expected, 1e-3f);
    // Bottom-right corner lies right of and below the centre.
    Quaternion inv = cam->GetTransform()->Rotation().Inverse();
    Vector3 local = inv * corner.direction;
    EXPECT_GT(local.x, 0.0f);
    EXPECT_LT(local.y, 0.0f);
}

TEST_F(CameraTest, WorldToScreenInvertsScreenPointToRay) {
    for (bool ortho : {false, true}) {
        cam->SetOrthographic(ortho);
        for (Vector2 px : {Vector2{270, 480}, Vector2{0, 0}, Vector2{540, 960}, Vector2{100, 700}}) {
            Ray r = cam->ScreenPointToRay(px);
            Vector3 world = r.GetPoint(7.5f);
            Vector3 s = cam->WorldToScreenPoint(world);
            EXPECT_NEAR(s.x, px.x, 1e-2f) << ortho;
            EXPECT_NEAR(s.y, px.y, 1e-2f) << ortho;
            // The z of the screen point carries the depth, without which a pixel would give only a
            // ray.
            Vector3 back = cam->ScreenToWorldPoint(s);
            EXPECT_NEAR(Vector3::Distance(back, world), 0.0f, 1e-3f) << ortho;
        }
    }
}

TEST_F(CameraTest, ViewProjectionAgreesWithViewportMapping) {
    Vector3 p{2, 0.5f, 3};
    Vector3 v = cam->WorldToViewportPoint(p);
    // Clip coordinates run from −1 to 1 and viewport ones from 0 to 1, hence the × 0.5 + 0.5
    // below.
    Vector3 ndc = (cam->ProjectionMatrix() * cam->WorldToCameraMatrix()).MultiplyPoint(p);
    EXPECT_NEAR(ndc.x * 0.5f + 0.5f, v.x, 1e-4f);
    EXPECT_NEAR(ndc.y * 0.5f + 0.5f, v.y, 1e-4f);
    EXPECT_GT(ndc.z, -1.0f);
    EXPECT_LT(ndc.z, 1.0f);
    EXPECT_FLOAT_EQ(cam->Aspect(), 540.0f / 960.0f);
}

TEST_F(CameraTest, MainIsTheEnabledCameraTaggedMainCamera) {
    // This camera is enabled but untagged, so Main must return null once the tagged one is
    // disabled, with no fallback.
    scene.CreateObject("Other")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), cam);
    cam->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
}

}  // namespace
