// Aiming through the real input path: scripted touches on the screen, the main camera's rays, the
// aim plane 5 units above the ball, the shot applied to the ball's body on release.
#include <gtest/gtest.h>

#include <cmath>

#include "ball/DrawDownPos.h"
#include "ball/DrawForce.h"
#include "ball/DrawLineMgr.h"
#include "platform/input/PointerOverUi.h"
#include "platform/render/Mesh.h"
#include "support/GameFixture.h"

using engine::Vector2;
using engine::Vector3;

namespace {

// Every test here starts in a playing level with one frame already run, so the first frame a test
// runs itself is number 2 and scripts that name frame 3 leave one idle frame first. ballPos keeps
// the starting place, since the body moves away after a shot.
class Aim : public ::testing::Test {
protected:
    void SetUp() override {
        game.StartPlaying();
        game.Frame();
        ballPos = game.player->GetTransform()->Position();
    }

    // A finger that goes down over the aim-plane point `start` and is pulled by `pull` (world units
    // on the aim plane) in `moveFrames` frames, then lifted there. Runs until the frame after the
    // release; returns the ball's velocity then.
    Vector3 Drag(Vector3 start, Vector3 pull, int moveFrames = 3) {
        Vector3 from = start;
        // The touch is lifted to the aim plane before it is projected to the screen. Projecting a
        // point at the ball's own height would make the camera ray meet the plane somewhere else.
        from.y = ballPos.y + GameLogic::ControllBall::AimPlaneHeight;
        // The script starts with the next frame to run, so Drag also works after earlier frames or
        // an earlier shot.
        uint64_t frame = game.scene.Clock().FrameCount() + 1;
        game.input.AddDrag(frame, game.ScreenOf(from), game.ScreenOf(from + pull), moveFrames);
        // One frame for the touch down, moveFrames for the pull with the release at its end, and
        // one more for the shot to reach the body.
        game.Frames(moveFrames + 2);
        return game.body->Velocity();
    }
    Vector3 DragFromAbove(Vector3 pull) { return Drag(ballPos, pull); }

    GameFixture game;
    Vector3 ballPos;
};

// One fresh game per case (the shared aim visuals and the ball controller are singletons).
TEST(AimCases, PullThresholdAndClamp) {
    struct Case {
        float pull;        // on the aim plane, before DragFactor
        float dragFactor;
        float speed;       // expected speed after release (force 6, mass 1)
    };
    // The pull times DragFactor must pass 0.5 and is cut at 4, and the speed is 6 times the
    // result. So 0.26 x 2 = 0.52 shoots at 3.12, 0.24 x 2 = 0.48 does not shoot, and 6 x 1.5 = 9
    // is cut to 4 and gives 24.
    for (Case c : {Case{0.499f, 1, 0}, Case{0.501f, 1, 6 * 0.501f}, Case{0.26f, 2, 6 * 0.52f}, Case{0.24f, 2, 0},
                   Case{1, 1, 6}, Case{4, 1, 24}, Case{10, 1, 24}, Case{6, 1.5f, 24}}) {
        SCOPED_TRACE(testing::Message() << "pull " << c.pull << " x " << c.dragFactor);
        GameFixture g;
        g.StartPlaying();
        g.Frame();
        g.ball->DragFactor = c.dragFactor;
        // The finger goes down 3 units away from the ball, which shows that the pull is measured
        // from the touch and not from the ball.
        Vector3 from = g.player->GetTransform()->Position() + Vector3{0, 5, 3};
        uint64_t frame = g.scene.Clock().FrameCount() + 1;
        g.input.AddDrag(frame, g.ScreenOf(from), g.ScreenOf(from + Vector3{0, 0, -c.pull}), 2);
        g.Frames(4);
        Vector3 v = g.body->Velocity();
        // The tolerance leaves room for rounding on the way from world to screen and back through
        // the camera ray.
        EXPECT_NEAR(v.Magnitude(), c.speed, 2e-3f);
        EXPECT_EQ(g.ball->IsControl(), c.speed > 0);
        if (c.speed > 0) {
            EXPECT_GT(v.z, 0.0f);  // away from the finger's pull
        }
    }
}

TEST(AimCases, ShotGoesAgainstThePullWhereverTheTouchBegins) {
    struct Case {
        Vector3 start;  // where the finger goes down, on the aim plane (y is replaced)
        Vector3 pull;
    };
    // The starts lie on different sides of the ball, and only the pull may decide the shot. The
    // last case pulls by (1, 0, -3), whose length is 3.162, so the ball leaves towards (-1, 0, 3)
    // at about 18.97.
    for (Case c : {Case{{0, 0, -9}, {0, 0, -2}}, Case{{-6, 0, 8}, {2, 0, 0}}, Case{{5, 0, -12}, {-1.5f, 0, 1.5f}},
                   Case{{3, 0, 15}, {1, 0, -3}}}) {
        SCOPED_TRACE(testing::Message() << "start " << c.start.x << "," << c.start.z);
        GameFixture g;
        g.StartPlaying();
        g.Frame();
        Vector3 ball = g.player->GetTransform()->Position();
        Vector3 from{c.start.x, ball.y + 5, c.start.z};
        uint64_t frame = g.scene.Clock().FrameCount() + 1;
        g.input.AddDrag(frame, g.ScreenOf(from), g.ScreenOf(from + c.pull), 3);
        g.Frames(5);
        Vector3 v = g.body->Velocity();
        Vector3 want = (-c.pull).Normalized();
        EXPECT_NEAR(v.y, 0.0f, 1e-4f);
        EXPECT_NEAR(v.Normalized().x, want.x, 1e-3f);
        EXPECT_NEAR(v.Normalized().z, want.z, 1e-3f);
        EXPECT_NEAR(v.Magnitude(), 6.0f * std::min(4.0f, c.pull.Magnitude()), 2e-3f);
    }
}

TEST(AimCases, ArrowCursorAndSkinFollowThePull) {
    struct Case {
        float des, startRadius, endRadius, cursorSize, skinX, skinZ;
    };
    // The figures follow from the drag d. The start radius is 0.5 - 0.025d, the end radius is that
    // times 0.8 - 0.05d, and the cursor is twice the end radius. The skin is 1 - 0.05d wide and 1
    // + 0.075d long. For d = 2 this gives 0.45, 0.45 x 0.7 = 0.315, 0.63, 0.9 and 1.15.
    for (Case c : {Case{1, 0.475f, 0.35625f, 0.7125f, 0.95f, 1.075f}, Case{2, 0.45f, 0.315f, 0.63f, 0.9f, 1.15f},
                   Case{4, 0.4f, 0.24f, 0.48f, 0.8f, 1.3f}}) {
        SCOPED_TRACE(testing::Message() << "drag " << c.des);
        EXPECT_NEAR(GameLogic::ControllBall::StartRadiusFor(c.des), c.startRadius, 1e-5f);
        EXPECT_NEAR(GameLogic::ControllBall::EndRadiusFor(c.des), c.endRadius, 1e-5f);

        GameFixture g;
        g.StartPlaying();
        g.Frame();
        Vector3 ball = g.player->GetTransform()->Position();
        Vector3 from = ball + Vector3{1, 5, 2};
        // Hold the finger pulled towards -x (the shot goes +x).
        g.onFrameStart = [&](engine::Input& in, uint64_t frame) {
            if (frame == 2) in.TouchDown(0, g.ScreenOf(from));
            if (frame == 3) in.TouchMove(0, g.ScreenOf(from + Vector3{-c.des, 0, 0}));
        };
        // Runs frames 2 to 4: touch, pull, and one frame in which the finger is just held. There
        // is no release, so the aim visuals are still up when they are checked.
        g.Frames(3);
        ASSERT_TRUE(g.ball->TouchBall());
        EXPECT_NEAR(g.ball->ForceDes(), c.des, 1e-3f);
        EXPECT_NEAR(g.ball->CursorCircleSize(), c.cursorSize, 1e-3f);
        engine::SceneObject* cursor = g.ball->CursorCircle();
        ASSERT_NE(cursor, nullptr);
        EXPECT_TRUE(cursor->ActiveSelf());
        // Behind the ball on the finger's side; near the full pull it trembles by up to 0.08.
        Vector3 want = ball - Vector3{c.des * 0.8f, 0, 0};
        // The cursor sits at 0.8 of the drag, so 3.2 units behind the ball at the full pull of 4.
        // Only that case trembles and needs the wide tolerance.
        EXPECT_NEAR((cursor->GetTransform()->Position() - want).Magnitude(), 0.0f, c.des >= 3.6f ? 0.12f : 1e-3f);
        Vector3 skin = g.ball->SkinTrans()->LocalScale();
        EXPECT_NEAR(skin.x, c.skinX, 1e-3f);
        EXPECT_NEAR(skin.z, c.skinZ, 1e-3f);
        // The skin's z axis points along the shot, so the z scale above stretches the ball in the
        // direction it will go and the x scale narrows it across.
        EXPECT_NEAR(g.ball->SkinTrans()->Forward().x, 1.0f, 1e-3f);

        // The arrow is 2 x startRadius wide at the ball and 2 x endRadius at the cursor.
        const engine::Mesh* arrow = GameLogic::DrawForce::Instance()->GetMesh();
        ASSERT_GE(arrow->VertexCount(), 4u);
        // The vertices come in pairs across the arrow: the first two are its edge at the ball and
        // the last two its edge at the cursor.
        const auto& v = arrow->Vertices();
        EXPECT_NEAR((v[0] - v[1]).Magnitude(), 2 * c.startRadius, 1e-3f);
        EXPECT_NEAR((v[v.size() - 2] - v.back()).Magnitude(), 2 * c.endRadius, 1e-3f);
        EXPECT_TRUE(GameLogic::DrawDownPos::Instance()->GetGameObject()->ActiveSelf());
    }
}

TEST_F(Aim, ShortPullKeepsOnlyTheStartMarkerAndReleaseClearsEverything) {
    Vector3 from = ballPos + Vector3{0, 5, 0};
    game.onFrameStart = [&](engine::Input& in, uint64_t frame) {
        if (frame == 3) in.TouchDown(0, game.ScreenOf(from));
        // 0.3 is below the 0.5 needed for a shot, so the touch is held but adds no force.
        if (frame == 4) in.TouchMove(0, game.ScreenOf(from + Vector3{0, 0, 0.3f}));
        if (frame == 6) in.TouchUp(0, game.ScreenOf(from + Vector3{0, 0, 0.3f}));
    };
    game.Frames(3);
    EXPECT_TRUE(game.ball->TouchBall());
    EXPECT_FALSE(game.ball->CanAddForce());
    EXPECT_TRUE(GameLogic::DrawDownPos::Instance()->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(game.ball->CursorCircle()->ActiveSelf());
    EXPECT_EQ(GameLogic::DrawForce::Instance()->GetMesh()->VertexCount(), 0u);
    EXPECT_TRUE(GameLogic::DrawLineMgr::Instance()->ShownLines().empty());
    // Runs frames 5 and 6, the second of which lifts the finger.
    game.Frames(2);
    EXPECT_FALSE(game.ball->TouchBall());
    EXPECT_FALSE(game.ball->IsControl());
    EXPECT_FALSE(GameLogic::DrawDownPos::Instance()->GetGameObject()->ActiveSelf());
}

TEST_F(Aim, TouchOnTheUiNeverStartsADrag) {
    bool overUi = true;
    // The hit test is a global function that refers to the local overUi, so it is replaced near
    // the end, before that variable goes out of scope.
    engine::UiHitTest = [&] { return overUi; };
    Vector3 from = ballPos + Vector3{0, 5, 2};
    game.onFrameStart = [&](engine::Input& in, uint64_t frame) {
        if (frame == 3) in.TouchDown(0, game.ScreenOf(from));
        // Cleared before the move of the same frame, so the finger is off the UI for the whole
        // pull of 3. Only where the touch began can keep it from becoming a drag.
        if (frame == 4) overUi = false;  // the finger slides off the button
        if (frame == 4) in.TouchMove(0, game.ScreenOf(from + Vector3{0, 0, -3}));
        if (frame == 6) in.TouchUp(0, game.ScreenOf(from + Vector3{0, 0, -3}));
    };
    game.Frames(4);
    EXPECT_FALSE(game.ball->TouchBall());
    game.Frames(3);
    engine::UiHitTest = [] { return false; };
    EXPECT_FALSE(game.ball->IsControl());
    EXPECT_EQ(game.body->Velocity(), Vector3::Zero());
}

TEST_F(Aim, SecondFingerIsIgnored) {
    Vector3 from = ballPos + Vector3{0, 5, 2};
    Vector3 pulled = from + Vector3{0, 0, -2};
    game.onFrameStart = [&](engine::Input& in, uint64_t frame) {
        if (frame == 3) in.TouchDown(0, game.ScreenOf(from));
        if (frame == 4) in.TouchMove(0, game.ScreenOf(pulled));
        if (frame == 5) in.TouchDown(1, game.ScreenOf(from + Vector3{3, 0, 3}));
        if (frame == 6) in.TouchMove(1, game.ScreenOf(from + Vector3{-4, 0, 1}));
        if (frame == 7) in.TouchUp(1, game.ScreenOf(from + Vector3{-4, 0, 1}));
        if (frame == 9) in.TouchUp(0, game.ScreenOf(pulled));
    };
    // Runs frames 2 to 8. By then the second finger has come, moved and gone, while the first
    // still holds its pull of 2 until frame 9.
    game.Frames(7);
    EXPECT_TRUE(game.ball->TouchBall());
    EXPECT_FALSE(game.ball->IsControl());
    EXPECT_NEAR(game.ball->ForceDes(), 2.0f, 1e-3f);
    EXPECT_NEAR(game.ball->ForceDir().z, 1.0f, 1e-4f);
    game.Frames(1);
    EXPECT_TRUE(game.ball->IsControl());
    // 6 times the pull of 2; the second finger changed neither strength nor direction.
    EXPECT_NEAR(game.body->Velocity().z, 12.0f, 2e-3f);
}

TEST_F(Aim, TouchWhileTheBallRollsDoesNothingEvenIfReadiedMeanwhile) {
    DragFromAbove({0, 0, -2});
    ASSERT_TRUE(game.ball->IsControl());
    Vector3 from = ballPos + Vector3{0, 5, 2};
    // The first shot has already used several frames, so this script counts from the current one.
    uint64_t f0 = game.scene.Clock().FrameCount();
    game.onFrameStart = [&](engine::Input& in, uint64_t frame) {
        if (frame == f0 + 1) in.TouchDown(0, game.ScreenOf(from));
        if (frame == f0 + 3) in.TouchMove(0, game.ScreenOf(from + Vector3{0, 0, -3}));
        if (frame == f0 + 5) in.TouchUp(0, game.ScreenOf(from + Vector3{0, 0, -3}));
    };
    game.Frames(2);
    // Called after the touch down at f0 + 1 and before the move at f0 + 3. The ball is ready again
    // when the pull comes, yet a touch that began while it was rolling is not taken up.
    game.levelManager->ResetToNextBall();  // readied while the finger is down
    game.Frames(4);
    EXPECT_FALSE(game.ball->TouchBall());
    EXPECT_FALSE(game.ball->IsControl());
    EXPECT_EQ(game.body->Velocity(), Vector3::Zero());
}

TEST_F(Aim, NotPlayingClearsTheDrag) {
    Vector3 from = ballPos + Vector3{0, 5, 2};
    game.onFrameStart = [&](engine::Input& in, uint64_t frame) {
        if (frame == 3) in.TouchDown(0, game.ScreenOf(from));
        if (frame == 4) in.TouchMove(0, game.ScreenOf(from + Vector3{0, 0, -3}));
    };
    game.Frames(3);
    ASSERT_TRUE(game.ball->CanAddForce());
    // The finger is still down and no release follows, so the next frame itself has to drop the
    // drag, hide the cursor, empty the arrow and undo the skin's stretch.
    game.levelManager->SetLevelState(GameLogic::ELevelState::Pause);
    game.Frame();
    EXPECT_FALSE(game.ball->TouchBall());
    EXPECT_FALSE(game.ball->CanAddForce());
    EXPECT_FALSE(game.ball->CursorCircle()->ActiveSelf());
    EXPECT_EQ(game.ball->SkinTrans()->LocalScale(), Vector3::One());
    EXPECT_EQ(GameLogic::DrawForce::Instance()->GetMesh()->VertexCount(), 0u);
}

TEST(AimMath, LineColourBands) {
    // A controller without a scene is enough here, and with no bands set the colour falls back to
    // white.
    GameLogic::ControllBall b;
    EXPECT_EQ(b.GetLineColor(1.0f), engine::Color::White());
    engine::Color green{0, 1, 0, 1}, red{1, 0, 0, 0.2f};
    // Each entry is an upper bound and its colour: green below 1.5, red from there to below 3,
    // white from 3 on. The low alpha of red must come back unchanged.
    b.lineColor = {{1.5f, green}, {3.0f, red}};
    EXPECT_EQ(b.GetLineColor(0.0f), green);
    EXPECT_EQ(b.GetLineColor(1.5f), red);  // a band's upper bound belongs to the next band
    EXPECT_EQ(b.GetLineColor(2.99f), red);
    EXPECT_EQ(b.GetLineColor(3.0f), engine::Color::White());
}

TEST(AimMath, PlaneIntersection) {
    // The ray falls as fast as it moves forward, so dropping from y 10 to the plane at 5 carries z
    // from 2 to 7.
    engine::Ray down{{1, 10, 2}, Vector3{0, -1, 1}.Normalized()};
    auto p = GameLogic::ControllBall::CalcScreenToWorldPoint(down, Vector3::Up(), {0, 5, 0});
    ASSERT_TRUE(p);
    EXPECT_NEAR(p->y, 5.0f, 1e-5f);
    EXPECT_NEAR(p->z, 7.0f, 1e-4f);
    // A ray parallel to the plane has no meeting point, and one pointing away would meet it only
    // behind its origin. Both give an empty result.
    engine::Ray level{{0, 10, 0}, {0, 0, 1}};
    EXPECT_FALSE(GameLogic::ControllBall::CalcScreenToWorldPoint(level, Vector3::Up(), {0, 5, 0}));
    engine::Ray away{{0, 10, 0}, {0, 1, 0}};
    EXPECT_FALSE(GameLogic::ControllBall::CalcScreenToWorldPoint(away, Vector3::Up(), {0, 5, 0}));
}

// The shot ball is kept on the predicted bounce points: it arrives exactly at each and leaves along
// the predicted direction at its own speed; after the last one physics alone moves it.
TEST_F(Aim, PathFollowingArrivesAtEachPointAndLeavesAlongItsDirection) {
    // Without drag the ball keeps its speed of 7, so a change of speed at a bounce point would
    // show.
    game.body->SetDrag(0.0f);
    // Set by hand together with the path and the velocity, in place of a drag and release.
    game.ball->isControl = true;
    const Vector3 p1 = ballPos + Vector3{0, 0, 2.03f};
    const Vector3 d1 = Vector3{1, 0, 1}.Normalized();
    const Vector3 p2 = p1 + d1 * 1.51f;
    const Vector3 d2{-1, 0, 0};
    // Each entry pairs a point with the direction in which the ball leaves it. The entry is
    // removed on arrival, which is how the loop below notices it.
    game.ball->ballPath = {{p1, d1}, {p2, d2}};
    game.body->SetVelocity({0, 0, 7});

    struct Leg {
        Vector3 point, dir;
    };
    for (Leg leg : {Leg{p1, d1}, Leg{p2, d2}}) {
        size_t before = game.ball->ballPath.size();
        // The limit of 120 frames turns a point that is not reached into a failed check instead of
        // an endless loop.
        int frames = 0;
        while (game.ball->ballPath.size() == before && frames++ < 120) game.Frame();
        ASSERT_LT(frames, 120);
        // Put on the point, then moved along the new direction only.
        Vector3 off = game.body->Position() - leg.point;
        // Splits the offset from the point into a part along the new direction, which must be
        // positive because the ball has already moved on, and a sideways rest, which must be
        // almost zero.
        float along = Vector3::Dot(off, leg.dir);
        EXPECT_GT(along, 0.0f);
        EXPECT_NEAR((off - leg.dir * along).Magnitude(), 0.0f, 1e-3f);
        EXPECT_NEAR(game.body->Velocity().Magnitude(), 7.0f, 1e-3f);
        EXPECT_NEAR(Vector3::Dot(game.body->Velocity().Normalized(), leg.dir), 1.0f, 1e-5f);
    }
    // With the path used up nothing steers the ball any more, and it should still be heading along
    // d2.
    game.Frames(10);
    EXPECT_TRUE(game.ball->ballPath.empty());
    EXPECT_NEAR(game.body->Velocity().Normalized().x, -1.0f, 1e-5f);
}

}  // namespace
