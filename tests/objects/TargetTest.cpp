#include <gtest/gtest.h>

#include "effects/GradientByMat.h"
#include "effects/GradientObj.h"
#include "objects/ObjectsFixture.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using engine::Vector3;
using GameLogic::LevelTarget;

namespace {

class Targets : public ObjectsFixture {
protected:
    // Lets a freshly woken target settle and record where it stands.
    void Settle() { game.Seconds(0.6f); }
};

}  // namespace

TEST_F(Targets, BallKnocksATargetOverAndTheHitIsReportedTwoFramesLater) {
    auto* t = Target(10, 0);
    Settle();
    Ball({10, 0, -3}, {0, 0, 8});
    ASSERT_TRUE(RunUntil([&] { return t->HitReasonIsPlayer; }, 2.0f));
    EXPECT_TRUE(t->IsHitting);
    EXPECT_EQ(hitReports, 0);
    game.Frames(2);
    EXPECT_EQ(hitReports, 1);
    EXPECT_EQ(lm->HitTargetCount(), 1);
}

// The ball's touch alone fells a target: a movable target has no displacement test, so only the
// contact with the ball can count here.
TEST_F(Targets, ADirectHitOfTheBallFellsAMovableTarget) {
    auto* t = Target(10, 0, true);
    Settle();
    Ball({10, 0, -3}, {0, 0, 8});
    ASSERT_TRUE(RunUntil([&] { return t->HitReasonIsPlayer; }, 2.0f));
    game.Frames(2);
    EXPECT_EQ(hitReports, 1);
}

TEST_F(Targets, ATargetIsNotHitBeforeItsLevelWakesIt) {
    auto* t = Spawn("Target", {10, Table, 0})->GetComponent<LevelTarget>();
    Ball({10, 0, -3}, {0, 0, 8});
    game.Seconds(1.5f);
    EXPECT_FALSE(t->HitReasonIsPlayer);
    EXPECT_FALSE(t->IsHitting);
    EXPECT_EQ(hitReports, 0);
}

TEST_F(Targets, AHitTargetPassesTheHitOnButAnUnhitOneOnlyBumps) {
    // Movable targets, so that only contacts count (no displacement test).
    auto* a = Target(10, 0, true);
    auto* b = Target(10, 0.9f, true);
    auto* c = Target(14, 0, true);
    auto* d = Target(14, 0.9f, true);
    Settle();
    // a has been hit and slides into b; c slides into d without having been hit.
    a->BeenHitByPlayer();
    a->Rigidbody->SetVelocity({0, 0, 4});
    c->Rigidbody->SetVelocity({0, 0, 4});
    ASSERT_TRUE(RunUntil([&] { return b->HitReasonIsPlayer; }, 1.0f));
    game.Seconds(0.5f);
    EXPECT_GT(d->GetTransform()->Position().z, 0.95f) << "c must have reached d";
    EXPECT_FALSE(c->HitReasonIsPlayer);
    EXPECT_FALSE(d->HitReasonIsPlayer);
}

TEST_F(Targets, DisplacementFromTheSettledPlaceHitsOnlyBeyondATenthAndOnlyFixedTargets) {
    struct Case {
        float shift;
        bool movable;
        bool hit;
    };
    const Case cases[] = {{0.11f, false, true}, {0.09f, false, false}, {0.5f, true, false}};
    float x = 0.0f;
    std::vector<std::pair<LevelTarget*, Case>> placed;
    for (const Case& c : cases) placed.emplace_back(Target(x += 4.0f, 0, c.movable), c);
    Settle();
    for (auto& [t, c] : placed) {
        auto* rb = t->Rigidbody.Get();
        rb->SetPosition(rb->Position() + Vector3{c.shift, 0, 0});
        rb->Sleep();
    }
    game.Seconds(0.2f);
    for (auto& [t, c] : placed) {
        SCOPED_TRACE(c.shift);
        EXPECT_EQ(t->HitReasonIsPlayer, c.hit);
    }
}

TEST_F(Targets, DisplacementInTheFirstHalfSecondAfterWakeUpIsNotAHit) {
    auto* t = Target(10, 0);
    game.Seconds(0.2f);
    t->Rigidbody->SetPosition(t->Rigidbody->Position() + Vector3{0.3f, 0, 0});
    game.Seconds(1.0f);
    EXPECT_FALSE(t->HitReasonIsPlayer);
    // Measured from where it was at 0.5 s.
    t->Rigidbody->SetPosition(t->Rigidbody->Position() + Vector3{0.2f, 0, 0});
    game.Frames(2);
    EXPECT_TRUE(t->HitReasonIsPlayer);
}

TEST_F(Targets, AHitTwiceInARowIsReportedOnce) {
    auto* t = Target(10, 0);
    t->BeenHitByPlayer();
    t->BeenHitByPlayer();
    game.Frames(3);
    EXPECT_EQ(hitReports, 1);
    EXPECT_EQ(lm->HitTargetCount(), 1);
}

// A hit target leaves once it is still after its 0.4 s fade, when it has fallen beyond 10 units,
// and at the latest 2 s after the fade.
TEST_F(Targets, HitTargetLeavesAfterItsFadeWhenStillOrFallenAndAtTheLatestTwoSecondsLater) {
    struct Case {
        const char* what;
        Vector3 at;
        Vector3 velocity;
        float earliest, latest;  // seconds after the hit
    };
    const Case cases[] = {
        {"still", {10, Table, 0}, {}, 0.4f, 0.45f},
        {"rolling fast", {20, 5, 0}, {5, 0, 0}, 2.38f, 2.45f},
        {"fallen", {30, -20, 0}, {0, -5, 0}, 0.4f, 0.45f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* t = Spawn("Target", c.at)->GetComponent<LevelTarget>();
        t->WakeUp();
        if (c.velocity.Magnitude() > 0.0f) {
            t->Rigidbody->SetUseGravity(false);
            t->Rigidbody->SetDrag(0.0f);
            t->Rigidbody->SetVelocity(c.velocity);
        }
        game.Frame();
        float hitAt = Now();
        t->BeenHitByPlayer();
        EXPECT_EQ(lm->CurTargetCount(), 4);  // the fixture level's three and this one
        ASSERT_TRUE(RunUntil([&] { return !t->GetGameObject()->ActiveSelf(); }, 3.0f));
        float gone = Now() - hitAt;
        EXPECT_GE(gone, c.earliest);
        EXPECT_LE(gone, c.latest);
        EXPECT_TRUE(t->IsDie());
        EXPECT_EQ(lm->CurTargetCount(), 3);  // unregistered
        game.scene.Destroy(t->GetGameObject());
        game.Frame();
    }
}

TEST_F(Targets, HitTargetFadesToItsDeathColourWithinTheFadeTime) {
    auto* t = Target(10, 0);
    auto* body = t->Renderer.Get();
    ASSERT_NE(body, nullptr);
    engine::Color origin = body->SharedMaterial()->GetColor();
    game.Frames(2);  // the gradient component is added to waiting targets within a few frames
    EXPECT_NE(body->GetGameObject()->GetComponent<GameLogic::GradientObj>(), nullptr);

    t->BeenHitByPlayer();
    EXPECT_EQ(body->SharedMaterial()->GetColor(), origin);
    float hitAt = Now();
    RunUntil([&] { return Now() >= hitAt + 0.2f; }, 1.0f);
    engine::Color mid = body->SharedMaterial()->GetColor();
    EXPECT_NE(mid, origin);
    EXPECT_NE(mid, t->DeathColor);
    RunUntil([&] { return Now() >= hitAt + 0.39f; }, 1.0f);
    EXPECT_EQ(body->SharedMaterial()->GetColor(), t->DeathColor);
}

// The level manager goes (its object destroyed) while a hit target still has to report: the report
// two frames later and the target's later end find it gone and reach nothing.
TEST_F(Targets, AHitReportAfterTheLevelManagerIsGoneReachesNothing) {
    auto* t = Target(10, 0);
    Settle();
    Ball({10, 0, -3}, {0, 0, 8});
    ASSERT_TRUE(RunUntil([&] { return t->HitReasonIsPlayer; }, 2.0f));
    game.scene.Destroy(lm->GetGameObject());
    game.Frames(2);
    EXPECT_EQ(hitReports, 0);
    game.Seconds(3.0f);  // the target dies and unregisters
    EXPECT_FALSE(t->GetGameObject()->ActiveSelf());
}
