// Ball motion: speed cap, rest detection, the count over the ball, the shot, the drag schedule and
// collision feedback, on the game fixture with a playing level.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ball/SpeedCont.h"
#include "effects/EffectBurst.h"
#include "foundation/CommonFunction.h"
#include "foundation/pool/EffectPoolManager.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/TrailRenderer.h"
#include "support/GameFixture.h"

using engine::Vector3;

namespace {

// Plays single shots in a running level and checks when the ball counts as resting, how its speed
// and drag are governed, and what the count, tails and wall hits show. The fixture starts the
// level and runs one frame before it touches the body, then removes drag and sleep so that only
// the ball's own rules change its speed. Shoot starts a shot by hand, while the tests of the shot
// itself go through AddForce or CheckAddForce. Rests are observed through the stop event, and
// tests that try several cases build a new game for each one.
class BallMotion : public ::testing::Test {
protected:
    void SetUp() override {
        game.StartPlaying();
        game.Frame();
        // A frictionless, drag-free, sleepless body: the speeds below stay as set.
        game.body->SetDrag(0.0f);
        game.body->SetSleepThreshold(0.0f);
        game.controlPlayer->BallStopMoveEvnt += [this] {
            ++restEvents;
            // The event may be raised more than once, so only the first rest is kept, with the
            // timer and velocity as they stand inside the event.
            if (!firstRest) firstRest = Rest{game.controlPlayer->ControlTimer(), game.body->Velocity()};
        };
    }
    void Shoot(Vector3 velocity) {
        // Setting the flag and the velocity directly skips the shot's events, so a test picks the
        // exact speed and nothing tied to those events runs.
        game.ball->isControl = true;
        game.body->SetVelocity(velocity);
    }

    struct Rest {
        float controlTimer;
        Vector3 velocity;
    };
    GameFixture game;
    int restEvents = 0;
    std::optional<Rest> firstRest;
};

TEST_F(BallMotion, RestRules) {
    struct Case {
        const char* what;
        Vector3 velocity;
        float restAfterMin, restAfterMax;  // time since the shot of the first rest
        bool stoppedDead;
    };
    for (Case c : {Case{"rolling at 0.05 u/s: at rest right after the first second", {0, 0, 0.05f}, 1.0f, 1.0201f, false},
                   Case{"crawling at 0.5 u/s: stopped after 2 s of crawl", {0, 0, 0.5f}, 3.0f, 3.05f, true},
                   Case{"3 s without contact: stopped at speed", {0, 0, 3.0f}, 3.0f, 3.0201f, true}}) {
        SCOPED_TRACE(c.what);
        // A new game for each case keeps the timers and the rest state of one shot out of the
        // next.
        GameFixture g;
        g.StartPlaying();
        g.Frame();
        g.body->SetDrag(0.0f);
        g.body->SetSleepThreshold(0.0f);
        std::optional<Rest> rest;
        g.controlPlayer->BallStopMoveEvnt += [&] {
            if (!rest) rest = Rest{g.controlPlayer->ControlTimer(), g.body->Velocity()};
        };
        g.ball->isControl = true;
        g.body->SetVelocity(c.velocity);
        // Long enough to pass the latest upper bound, 3.05 s, so a rest that comes too late is
        // still recorded and fails on its time.
        g.Seconds(3.2f);
        ASSERT_TRUE(rest);
        EXPECT_GT(rest->controlTimer, c.restAfterMin);
        EXPECT_LE(rest->controlTimer, c.restAfterMax);
        // The velocity was read inside the event, so zero here means the ball was halted before
        // listeners were told. The slowest ball is reported at rest with its velocity untouched.
        if (c.stoppedDead)
            EXPECT_EQ(rest->velocity, Vector3::Zero());
        else
            EXPECT_NEAR(rest->velocity.z, c.velocity.z, 1e-5f);
    }
}

TEST_F(BallMotion, LeavingTheAreaIsRestAtOnceEvenBeforeTheShot) {
    struct Case {
        Vector3 position;
        float rootZ;
        bool rest;
    };
    // The z limit is measured from the level root: with the root at 35, z = 47.9 is 12.9 away and
    // inside, while 48.1 and 21.9 are both 13.1 away and outside. In x, exactly 7.5 still counts
    // as inside.
    for (Case c : {Case{{7.6f, 0, 0}, 0, true}, Case{{7.5f, 0, 0}, 0, false}, Case{{-7.6f, 0, 0}, 0, true},
                   Case{{0, 0, 12.9f}, 0, false}, Case{{0, 0, 13.1f}, 0, true}, Case{{0, 0, -13.1f}, 0, true},
                   Case{{0, 10.1f, 0}, 0, true}, Case{{0, 0, 47.9f}, 35, false}, Case{{0, 0, 48.1f}, 35, true},
                   Case{{0, 0, 21.9f}, 35, true}}) {
        SCOPED_TRACE(testing::Message() << c.position.x << "," << c.position.y << "," << c.position.z << " root "
                                        << c.rootZ);
        GameFixture g;
        g.StartPlaying();
        g.Frame();
        int events = 0;
        g.controlPlayer->BallStopMoveEvnt += [&] { ++events; };
        g.levelManager->LevelRoot()->GetTransform()->SetPosition({0, 0, c.rootZ});
        g.body->SetPosition(c.position);
        g.Frames(2);
        EXPECT_EQ(events > 0, c.rest);
        // The rest event and the StopMove flag are separate: leaving the area raises the event,
        // but the flag stays false for a ball that was not under control.
        EXPECT_FALSE(g.controlPlayer->StopMove());  // never shot
    }
}

TEST_F(BallMotion, SpeedIsCappedDirectionUnchanged) {
    // This velocity has length 50, so a cap of 40 scales it by 0.8 to (24, 0, 32), and x / z stays
    // 0.75.
    Shoot({30, 0, 40});
    game.Frames(2);
    Vector3 v = game.body->Velocity();
    EXPECT_NEAR(v.Magnitude(), 40.0f, 1e-3f);
    EXPECT_NEAR(v.x / v.z, 0.75f, 1e-5f);
}

TEST_F(BallMotion, CarriedBallKeepsItsTimersStill) {
    game.controlPlayer->BeOtherControl = true;
    Shoot({0, 0, 0.05f});
    // Longer than the 3 s that stop a free ball without contact, so a running timer would have
    // raised a rest by now.
    game.Seconds(3.5f);
    EXPECT_EQ(restEvents, 0);
    EXPECT_EQ(game.controlPlayer->ControlTimer(), 0.0f);
    EXPECT_EQ(game.controlPlayer->NoneCollisionTimer(), 0.0f);
}

TEST_F(BallMotion, LifeTextShowsTheCountThreeFramesAfterTheLastChange) {
    engine::SceneObject* txt = game.controlPlayer->LifeTxt()->GetGameObject();
    std::vector<int> raised;
    game.controlPlayer->OnPlayerLifeChange = [&](int life) { raised.push_back(life); };
    game.controlPlayer->HideLifeTxt();
    game.controlPlayer->SetLife(2);
    // The text is one more than the life value: a life of 2 reads 3. The change callback gets the
    // plain value, as the last check of this test shows.
    EXPECT_EQ(game.controlPlayer->LifeTxt()->Text(), "3");
    game.Frame();
    game.controlPlayer->SetLife(1);
    // These two frames and the one before make three since SetLife(2). The text is still hidden,
    // so the second change restarted the wait; one more frame completes three since SetLife(1).
    game.Frames(2);
    EXPECT_FALSE(txt->ActiveSelf());
    game.Frame();
    EXPECT_TRUE(txt->ActiveSelf());
    EXPECT_EQ(game.controlPlayer->LifeTxt()->Text(), "2");
    // Shown once: nothing shows it again.
    game.controlPlayer->HideLifeTxt();
    game.Frames(5);
    EXPECT_FALSE(txt->ActiveSelf());
    EXPECT_EQ(raised, (std::vector<int>{2, 1}));
}

TEST_F(BallMotion, ShotHidesTheCountAndCancelsItsDisplay) {
    int shots = 0;
    game.controlPlayer->OnAddForceEvnt += [&] { ++shots; };
    game.controlPlayer->SetLife(3);
    game.controlPlayer->CheckAddForce({0, 0, 5});
    EXPECT_EQ(shots, 1);
    EXPECT_NEAR(game.body->Velocity().z, 5.0f, 1e-5f);
    // The display set off by SetLife would come after three frames, so five are enough to show
    // that the shot cancelled it.
    game.Frames(5);
    EXPECT_FALSE(game.controlPlayer->LifeTxt()->GetGameObject()->ActiveSelf());
}

TEST_F(BallMotion, DragScheduleRestartsWithEveryShotAndNewBall) {
    auto* speed = game.player->AddComponent<GameLogic::SpeedCont>();
    speed->OriDrag = 0.2f;
    speed->Drag = 1.0f;
    speed->Timer = 4.0f;
    game.Frame();  // start: subscribes
    // At 1 u/s with no contact a ball would be stopped after 3 s, well before the drag is due to
    // rise. The flag is set again below for the next ball.
    game.controlPlayer->BeOtherControl = true;  // no rest detection meddling with the balls
    game.controlPlayer->AddForce({0, 0, 1});
    EXPECT_FLOAT_EQ(game.body->Drag(), 0.2f);
    game.Seconds(2.0f);
    game.levelManager->ResetToNextBall();  // the next ball, 2 s after the shot
    EXPECT_FLOAT_EQ(game.body->Drag(), 0.2f);
    game.Seconds(1.0f);
    game.controlPlayer->BeOtherControl = true;
    game.controlPlayer->AddForce({0, 0, 1});  // that ball's shot, 3 s after the first
    game.Seconds(1.5f);  // 4.5 s after the first shot: its raise was cancelled
    EXPECT_FLOAT_EQ(game.body->Drag(), 0.2f);
    // Time since the second shot is now 1.5 + 2.6 = 4.1 s, just past the 4 s Timer, so this shot's
    // own raise has happened.
    game.Seconds(2.6f);  // 4.1 s after the second shot
    EXPECT_FLOAT_EQ(game.body->Drag(), 1.0f);
}

TEST_F(BallMotion, ContactsResetTheNoContactTimerAndWallsShowTheHitEffect) {
    auto box = [&](const char* tag, float z, bool trigger) {
        engine::SceneObject* o = game.scene.CreateObject(tag);
        o->SetTag(tag);
        o->SetLayer(engine::Layers::NameToLayer("LevelObj"));
        o->GetTransform()->SetPosition({0, 0, z});
        auto* c = o->AddComponent<engine::BoxCollider>();
        c->SetSize({6, 2, 1});
        c->SetTrigger(trigger);
        c->SetMaterial({1.0f, 0.0f, 0.0f});  // the ball rebounds instead of stopping dead (and resting)
    };
    box("Accelerator", -7.0f, true);  // the ball's front enters it 0.5 s after the shot
    box("NormalWall", -3.0f, false);   // and touches the wall after 2.5 s
    Shoot({0, 0, 2});
    // The trigger was entered about 0.1 s ago, so the contact timer is small while the control
    // timer has run on from the shot. Triggers therefore count as contact, just as the solid wall
    // does later.
    game.Seconds(0.6f);
    EXPECT_LT(game.controlPlayer->NoneCollisionTimer(), 0.2f);
    EXPECT_GT(game.controlPlayer->ControlTimer(), 0.55f);
    game.Seconds(2.1f);
    EXPECT_LT(game.controlPlayer->NoneCollisionTimer(), 0.3f);
    EXPECT_GT(game.controlPlayer->ControlTimer(), 2.6f);
    bool effect = false;
    for (auto* burst : game.scene.FindObjectsOfType<GameLogic::EffectBurst>()) {
        Vector3 p = burst->GetTransform()->Position();
        // The wall is 1 deep and centred on z = -3, so its near face is at -3.5; the effect
        // belongs there, raised to the fixed height.
        effect |= std::abs(p.y - GameLogic::EffectPoolManager::HitWallEffectHeight) < 1e-4f && std::abs(p.z + 3.5f) < 0.2f;
    }
    EXPECT_TRUE(effect);
}

TEST_F(BallMotion, ReadyingSwitchesBackToTheNormalTailAndClearsTrails) {
    auto tail = [&](const char* name) {
        engine::SceneObject* o = game.scene.CreateObject(name, game.player->GetTransform());
        o->AddComponent<engine::TrailRenderer>()->SetMinVertexDistance(0.01f);
        return o;
    };
    engine::SceneObject* normal = tail("NormalTail");
    engine::SceneObject* skill = tail("SkillTail");
    game.controlPlayer->Gobj_NormalTailParent = normal;
    game.controlPlayer->Gobj_SkillTailParent = skill;
    game.controlPlayer->OnActiveSkill();
    EXPECT_TRUE(skill->ActiveSelf());
    EXPECT_FALSE(normal->ActiveSelf());
    Shoot({0, 0, 3});
    game.Frames(10);
    // Makes sure that trails really record points at this speed, so the empty trail checked after
    // readying means something.
    ASSERT_GT(skill->GetComponent<engine::TrailRenderer>()->PositionCount(), 2u);
    game.controlPlayer->SetToOriginalPos();
    EXPECT_FALSE(skill->ActiveSelf());
    EXPECT_TRUE(normal->ActiveSelf());
    EXPECT_EQ(normal->GetComponent<engine::TrailRenderer>()->PositionCount(), 0u);
}

TEST(ClearTrailEffect, ClearsActiveDescendantsOnly) {
    engine::Scene scene;
    scene.MakeActive();
    engine::SceneObject* root = scene.CreateObject("Ball");
    engine::SceneObject* on = scene.CreateObject("On", root->GetTransform());
    engine::SceneObject* deep = scene.CreateObject("Deep", on->GetTransform());
    engine::SceneObject* off = scene.CreateObject("Off", root->GetTransform());
    std::vector<engine::TrailRenderer*> trails;
    for (auto* o : {root, on, deep, off}) {
        trails.push_back(o->AddComponent<engine::TrailRenderer>());
        trails.back()->SetMinVertexDistance(0.01f);
    }
    for (int i = 0; i < 5; ++i) {
        root->GetTransform()->Translate({0, 0, 0.5f});
        scene.Step(1.0 / 60.0);
    }
    // Switched off only after it has recorded points, so that there is something left for the
    // clearing to skip.
    off->SetActive(false);
    CommonFunction::ClearTrailEffect(root->GetTransform());
    EXPECT_EQ(trails[0]->PositionCount(), 0u);
    EXPECT_EQ(trails[1]->PositionCount(), 0u);
    EXPECT_EQ(trails[2]->PositionCount(), 0u);
    EXPECT_GT(trails[3]->PositionCount(), 0u);
    // A null root must be accepted and do nothing.
    CommonFunction::ClearTrailEffect(nullptr);
}

}  // namespace
