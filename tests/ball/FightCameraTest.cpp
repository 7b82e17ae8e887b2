/*
 * Checks the camera's field of view for three screen sizes, and that MoveForward brings it to a
 * level root at once or by a glide.
 */
#include <gtest/gtest.h>

#include "ball/FightCamera.h"
#include "support/GameFixture.h"

using GameLogic::FightCamera;

TEST(FightCamera, FieldOfViewFollowsTheScreenShape) {
    // The taller the screen for its width, the wider the angle: ratios 2.17, 1.78 and 1.33 give
    // about 58, 50 and 41 degrees.
    EXPECT_NEAR(FightCamera::FieldOfViewFor(1080, 2340), 57.93f, 0.01f);
    EXPECT_NEAR(FightCamera::FieldOfViewFor(1080, 1920), 49.95f, 0.01f);
    EXPECT_NEAR(FightCamera::FieldOfViewFor(1536, 2048), 40.79f, 0.05f);
}

TEST(FightCamera, FollowsLevelRootsAlongZ) {
    GameFixture game;
    FightCamera* cam = game.camera;
    cam->GetTransform()->SetPosition({1, 20, -5});
    auto* root = game.scene.CreateObject("Root");
    root->GetTransform()->SetPosition({0, 0, 35});
    cam->MoveForward(root->GetTransform(), true);
    EXPECT_EQ(cam->GetTransform()->Position(), engine::Vector3(1, 20, 35 + cam->ZOffset()));
    root->GetTransform()->SetPosition({0, 0, 70});
    // With false the move takes time: still between the two goals after 0.5 s, at the second by
    // 1.1 s.
    cam->MoveForward(root->GetTransform(), false);
    game.Seconds(0.5f);
    float midway = cam->GetTransform()->Position().z;
    EXPECT_GT(midway, 35 + cam->ZOffset());
    EXPECT_LT(midway, 70 + cam->ZOffset());
    game.Seconds(0.6f);
    EXPECT_NEAR(cam->GetTransform()->Position().z, 70 + cam->ZOffset(), 1e-4);
    EXPECT_EQ(cam->GetTransform()->Position().x, 1.0f) << "only z moves";
    EXPECT_EQ(cam->GetTransform()->Position().y, 20.0f);
}
