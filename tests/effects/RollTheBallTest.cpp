/*
 * Checks how a ball's model turns with the velocity of the body above it. Each test sets a
 * velocity or a starting rotation, steps the scene by sixtieths of a second and compares the
 * model's world rotation with the expected one. Orientations are compared by the dot product of
 * unit quaternions, which is 1 when they are equal.
 */
#include <gtest/gtest.h>

#include "effects/RollTheBall.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Scene.h"

using engine::Vector3;

namespace {

struct RollingBall {
    RollingBall() {
        scene.MakeActive();
        engine::SceneObject* ball = scene.CreateObject("Ball");
        body = ball->AddComponent<engine::RigidBody>();
        // Without gravity the velocity a test sets is the only motion, and a ball left alone stays
        // at rest.
        body->SetUseGravity(false);
        ball->AddComponent<engine::SphereCollider>();
        // The model is a child of the ball: the component sits on the child, while the body is on
        // the parent.
        model = scene.CreateObject("Model", ball->GetTransform());
        roll = model->AddComponent<GameLogic::RollTheBall>();
    }
    engine::Scene scene;
    engine::RigidBody* body = nullptr;
    engine::SceneObject* model = nullptr;
    GameLogic::RollTheBall* roll = nullptr;
};

TEST(RollTheBall, AtRestKeepsItsOrientation) {
    RollingBall b;
    b.model->GetTransform()->SetRotation(engine::Quaternion::Euler(10, 20, 30));
    engine::Quaternion before = b.model->GetTransform()->Rotation();
    for (int i = 0; i < 10; ++i) b.scene.Step(1.0 / 60.0);
    EXPECT_NEAR(engine::Quaternion::Dot(before, b.model->GetTransform()->Rotation()), 1.0f, 1e-6f);
}

TEST(RollTheBall, MovingAlongZTurnsAboutXAtTheRollingRate) {
    RollingBall b;
    b.body->SetVelocity({0, 0, 1});
    b.scene.Step(1.0 / 60.0);
    b.scene.Step(1.0 / 60.0);
    // 2 rad/s per unit/s for two frames, about +x.
    engine::Quaternion want = engine::Quaternion::AngleAxis(2.0f * 57.29578f * 2.0f / 60.0f, Vector3::Right());
    // The absolute value is needed because a quaternion and its negative are the same rotation.
    EXPECT_NEAR(std::abs(engine::Quaternion::Dot(want, b.model->GetTransform()->Rotation())), 1.0f, 1e-5f);
    Vector3 up = b.model->GetTransform()->Up();
    // Two frames turn the model 2 * 2/60 = 0.067 rad, so up.z is about 0.067. A single frame's
    // turn would give 0.033 and fail.
    EXPECT_GT(up.z, 0.05f);  // the top rolls forward
}

TEST(RollTheBall, AutoRotateOffFacesTheWorldAxes) {
    RollingBall b;
    b.roll->AutoRotate = false;
    b.model->GetTransform()->SetRotation(engine::Quaternion::Euler(0, 45, 0));
    b.body->SetVelocity({3, 0, 1});
    b.scene.Step(1.0 / 60.0);
    // Neither the 45 degree start nor the sideways velocity may show: one step brings the model
    // back to the identity.
    EXPECT_NEAR(engine::Quaternion::Dot(engine::Quaternion::Identity(), b.model->GetTransform()->Rotation()), 1.0f, 1e-6f);
}

}  // namespace
