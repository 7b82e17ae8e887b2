/*
 * Tests how walls change a ball's velocity, how a wall flashes when hit, and how a hit stops
 * tweened movers. Most cases build a Collision by hand and call the component's enter or exit
 * handler directly, so the numbers don't depend on the physics step. One test rolls real balls
 * into both kinds of wall to show that the handlers are also reached through contacts. The fixture
 * supplies the game loop, the spawn helpers and the level manager, whose new-ball event resets the
 * bounce counts.
 */
#include <gtest/gtest.h>

#include "objects/BounceWall.h"
#include "objects/CollisionColor.h"
#include "objects/CollisionKillTween.h"
#include "objects/NormalWall.h"
#include "objects/ObjectsFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/TweenAnimation.h"

using engine::Vector3;

namespace {

class Walls : public ObjectsFixture {
protected:
    // What the physics hands a wall when `ball` stops touching it while moving at `v`.
    engine::Collision ExitOf(engine::RigidBody* ball, Vector3 v) {
        engine::Collision c;
        c.gameObject = ball->GetGameObject();
        c.rigidbody = ball;
        c.otherVelocity = v;
        // Equal to the ball's own velocity, as for a wall that stands still.
        c.relativeVelocity = v;
        return c;
    }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

}  // namespace

TEST_F(Walls, NormalWallKeepsSixtyPercentOfTheHorizontalVelocityOfABall) {
    auto* wall = Spawn("NormalWall", {20, Table, 0})->GetComponent<GameLogic::NormalWall>();
    ASSERT_NE(wall, nullptr);
    auto* ball = Ball({30, 0, 0});
    wall->OnCollisionExit(ExitOf(ball, {10, 2, 0}));
    // The result comes from the velocity in the collision: x is 10 * 0.6 = 6, and the vertical 2
    // is dropped.
    ExpectNear(ball->Velocity(), {6, 0, 0});

    // Anything that is not a ball is left alone.
    ball->GetGameObject()->SetTag("LevelTarget");
    // A value the wall would not produce, so a wrongly handled exit would show as (6, 0, 0).
    ball->SetVelocity({1, 1, 1});
    wall->OnCollisionExit(ExitOf(ball, {10, 2, 0}));
    ExpectNear(ball->Velocity(), {1, 1, 1});
}

TEST_F(Walls, BounceWallDoublesUpToTheCapForFiveExitsPerBallAndWall) {
    auto* wall = Spawn("BounceWall", {20, Table, 0})->GetComponent<GameLogic::BounceWall>();
    auto* other = Spawn("BounceWall", {20, Table, 5})->GetComponent<GameLogic::BounceWall>();
    auto* ball = Ball({30, 0, 0});
    struct Case {
        Vector3 in, out;
    };
    // Exits 1..5: boosted and flattened, capped at 40 along the same direction; exit 6: unchanged.
    const Case cases[] = {{{15, 0, 0}, {30, 0, 0}},  {{0, 3, -25}, {0, 0, -40}}, {{-6, 0, 8}, {-12, 0, 16}},
                          {{24, 0, 32}, {24, 0, 32}}, {{1, 0, 0}, {2, 0, 0}}};
    // The count carries over from row to row. (0, 3, -25) loses its height and would double to 50,
    // so it is cut to 40; (-6, 0, 8) has length 10 and leaves at 20; (24, 0, 32) is already at 40
    // and stays.
    for (const Case& c : cases) {
        wall->OnCollisionExit(ExitOf(ball, c.in));
        ExpectNear(ball->Velocity(), c.out);
    }
    // The sixth exit leaves the body's velocity alone, so it is set first; another boost would
    // give 10.
    ball->SetVelocity({5, 0, 0});
    wall->OnCollisionExit(ExitOf(ball, {5, 0, 0}));
    ExpectNear(ball->Velocity(), {5, 0, 0});
    // Exits past the fifth are still counted, though they no longer boost.
    EXPECT_EQ(wall->BounceCount(), 6);

    // The count is per wall.
    other->OnCollisionExit(ExitOf(ball, {5, 0, 0}));
    ExpectNear(ball->Velocity(), {10, 0, 0});

    // The next ball starts a fresh count on every wall.
    ASSERT_TRUE(lm->ResetToNextBall());
    EXPECT_EQ(wall->BounceCount(), 0);
    wall->OnCollisionExit(ExitOf(ball, {15, 0, 0}));
    ExpectNear(ball->Velocity(), {30, 0, 0});
}

TEST_F(Walls, BounceWallListensForNewBallsOnlyWhileEnabled) {
    size_t before = lm->OnNewBall.Count();
    auto* obj = Spawn("BounceWall", {20, Table, 0});
    EXPECT_EQ(lm->OnNewBall.Count(), before + 1);
    obj->SetActive(false);
    EXPECT_EQ(lm->OnNewBall.Count(), before);
    // Enabled again so that Destroy has a live subscription to remove; the count must drop at
    // once, with no frame run in between.
    obj->SetActive(true);
    game.scene.Destroy(obj);
    EXPECT_EQ(lm->OnNewBall.Count(), before);
    lm->ResetToNextBall();  // would call into the destroyed wall if it were still subscribed
}

// Real contacts: a ball rolled into each wall comes back slower off a normal wall and
// faster off a bounce wall, and the bounce wall flashes.
TEST_F(Walls, RolledBallLeavesNormalWallSlowerAndBounceWallFaster) {
    struct Case {
        const char* prefab;
        bool faster;
    };
    for (Case c : {Case{"NormalWall", false}, Case{"BounceWall", true}}) {
        SCOPED_TRACE(c.prefab);
        // The two cases use lanes 40 units apart, so the first wall can't touch the second ball.
        float z = c.faster ? 20.0f : -20.0f;
        auto* wall = Spawn(c.prefab, {20, Table, z});
        wall->GetTransform()->SetLocalScale({1, 1, 6});
        auto* ball = Ball({16, 0, z}, {8, 0, 0});
        auto* flash = wall->GetComponent<GameLogic::CollisionColor>();
        bool flashed = false;
        float impact = 0.0f;
        auto normal = flash ? flash->Normal : nullptr;
        ASSERT_TRUE(RunUntil(
            [&] {
                if (flash && flash->MeshRenderer()->SharedMaterial() != normal) flashed = true;
                // Keeps the last speed towards the wall, which is the one just before the rebound.
                if (ball->Velocity().x > 0.0f) impact = ball->Velocity().x;
                // Waits until the ball is moving back and its centre is more than 1.7 from the
                // wall's, so the exit has been handled.
                return ball->Velocity().x < 0.0f && ball->Position().x < 18.3f;
            },
            3.0f));
        // The vertical part is dropped at the exit (tested above); the ball then settles back on the table.
        Vector3 v = ball->Velocity();
        if (c.faster) {
            EXPECT_GT(-v.x, impact);
        } else {
            EXPECT_LT(-v.x, impact * 0.6f);
        }
        EXPECT_EQ(flashed, c.faster);
        game.scene.Destroy(ball->GetGameObject());
    }
}

// The second hit comes at 0.05 s. It neither ends the flash early (still on at 0.08 s) nor extends
// it to 0.15 s: the normal material is back just after 0.1 s.
TEST_F(Walls, CollisionColorReturnsToNormalATenthOfASecondAfterTheFirstOfTwoQuickHits) {
    auto* wall = Spawn("BounceWall", {20, Table, 0});
    auto* flash = wall->GetComponent<GameLogic::CollisionColor>();
    ASSERT_NE(flash, nullptr);
    ASSERT_NE(flash->Collision, nullptr);
    auto* mr = flash->MeshRenderer();
    auto normal = flash->Normal;
    ASSERT_EQ(mr->SharedMaterial(), normal);
    auto* ball = Ball({30, 0, 0});
    engine::Collision hit;
    hit.gameObject = ball->GetGameObject();
    hit.rigidbody = ball;

    float t0 = Now();
    flash->OnCollisionEnter(hit);
    EXPECT_EQ(mr->SharedMaterial(), flash->Collision);
    RunUntil([&] { return Now() >= t0 + 0.05f - 1e-4f; }, 1.0f);
    flash->OnCollisionEnter(hit);
    RunUntil([&] { return Now() >= t0 + 0.08f; }, 1.0f);
    EXPECT_EQ(mr->SharedMaterial(), flash->Collision);
    RunUntil([&] { return Now() >= t0 + 0.1f + 1e-4f; }, 1.0f);
    EXPECT_EQ(mr->SharedMaterial(), normal);
    // Runs past 0.15 s, where a timer started by the second hit would have ended.
    game.Seconds(0.1f);
    EXPECT_EQ(mr->SharedMaterial(), normal);

    // Only balls flash it.
    ball->GetGameObject()->SetTag("LevelTarget");
    flash->OnCollisionEnter(hit);
    EXPECT_EQ(mr->SharedMaterial(), normal);
}

TEST_F(Walls, CollisionKillTweenStopsListedMoversWhenABallOrATargetHits) {
    struct Case {
        const char* tag;
        bool stops;
    };
    for (Case c : {Case{"Player", true}, Case{"LevelTarget", true}, Case{"Untagged", false}}) {
        SCOPED_TRACE(c.tag);
        auto* mover = game.scene.CreateObject("Mover");
        auto* anim = mover->AddComponent<engine::TweenAnimation>();
        anim->type = engine::TweenAnimation::EType::LocalMove;
        anim->to = {0, 0, 10};
        anim->duration = 2.0f;
        // Endless loops, so a tween that is no longer running after the hit was stopped by it and
        // did not simply finish.
        anim->loops = -1;
        anim->loopType = engine::ELoopType::Yoyo;
        auto* obstacle = game.scene.CreateObject("Obstacle");
        auto* killer = obstacle->AddComponent<GameLogic::CollisionKillTween>();
        // The null entry checks that an empty slot in the list is tolerated.
        killer->NeedToKillTweenObjs = {mover, nullptr};
        game.Seconds(0.5f);
        ASSERT_TRUE(anim->HasRunningTween());

        auto* hitter = game.scene.CreateObject("Hitter");
        hitter->SetTag(c.tag);
        engine::Collision hit;
        hit.gameObject = hitter;
        killer->OnCollisionEnter(hit);
        // Taken right after the hit, with no frame between, so a stopped mover must stay exactly
        // where it was and not jump to an end of its path.
        Vector3 at = mover->GetTransform()->Position();
        game.Seconds(0.5f);
        EXPECT_EQ(anim->HasRunningTween(), !c.stops);
        if (c.stops) {
            EXPECT_EQ(mover->GetTransform()->Position(), at);
        }
        game.scene.Destroy(mover);
        game.scene.Destroy(obstacle);
        game.scene.Destroy(hitter);
    }
}
