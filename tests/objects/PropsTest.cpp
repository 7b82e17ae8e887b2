/*
 * Runs the table props through simulated frames and checks their effect on balls, targets, the
 * diamond count and the level's next-ball flow. The Props fixture adds builders for diamonds and
 * gate pairs, plus a fixed 0.02 s step, to the shared level setup. A typical test places a prop,
 * sends a body at it and lets RunUntil stop on the frame where the effect shows, so the values
 * read next belong to that moment. The last two tests need no level: they build a bare scene and
 * drive the spiral by hand or call the block cutter directly.
 */
#include <gtest/gtest.h>

#include "economy/PlayerData.h"
#include "foundation/pool/EffectPoolManager.h"
#include "objects/Accelerator.h"
#include "objects/CutIntoPieces.h"
#include "objects/LevelDiamond.h"
#include "objects/ObjectsFixture.h"
#include "objects/SpiralRotate.h"
#include "objects/TransGate.h"
#include "objects/Whirlpool.h"
#include "support/LogCapture.h"

using engine::Vector3;
using GameLogic::Bomb;
using GameLogic::LevelDiamond;
using GameLogic::LevelTarget;
using GameLogic::TransGate;

namespace {

class Props : public ObjectsFixture {
protected:
    // One physics step per frame, for tests that count forces per step.
    void PhysicsStep() {
        // The accelerator test computes its expected speed from this same 0.02, so the two must
        // change together.
        game.scene.Step(0.02);
        Scheduler::Instance().Update();
        game.scene.EndFrame();
    }
    // The highest speed of `rb` over the next `seconds`.
    float TopSpeed(engine::RigidBody* rb, float seconds) {
        float top = 0.0f;
        // The predicate returns false on purpose: it only samples the speed, and RunUntil then
        // runs for the whole time span.
        RunUntil([&] { top = std::max(top, rb->Velocity().Magnitude()); return false; }, seconds);
        return top;
    }
    LevelDiamond* Diamond(Vector3 pos) {
        auto* go = GameLogic::EffectPoolManager::Instance()->GetDiamondObjInstance(pos);
        auto* d = go->GetComponent<LevelDiamond>();
        // Tests wait for IsRecycle to turn true as the sign of collection, so a diamond taken from
        // the pool has to start with it false.
        d->IsRecycle = false;
        Mono()->SmallLevelDiamonds.emplace_back(d);
        return d;
    }
    // Two gates built from data: {"prefab": "Prefabs/Props/TransGate", "components": [{"type":
    // "TransGate", "RelativeGate": <the other>, "Direction": ...}]}; an empty pair name leaves a
    // gate unpaired.
    std::pair<TransGate*, TransGate*> Gates(Vector3 a, Vector3 dirA, const char* pairOfA, Vector3 b, Vector3 dirB,
                                            const char* pairOfB) {
        auto node = [](const char* name, Vector3 p, Vector3 d, const char* pair) {
            nlohmann::json gate = {{"type", "TransGate"}, {"Direction", {d.x, d.y, d.z}}};
            // With an empty name the key is left out altogether, so the gate's data holds no pair
            // at all rather than a pair with an empty name.
            if (*pair) gate["RelativeGate"] = pair;
            return nlohmann::json{{"name", name},
                                  {"prefab", "Prefabs/Props/TransGate"},
                                  {"position", {p.x, p.y, p.z}},
                                  {"components", {gate}}};
        };
        // Both gates sit in one document under one root because each may name the other, and
        // GateA's pair comes after it in the list.
        nlohmann::json doc = {{"format", 1},
                              {"root",
                               {{"name", "Gates"},
                                {"children", {node("GateA", a, dirA, pairOfA), node("GateB", b, dirB, pairOfB)}}}}};
        auto* root = engine::Prefab::Instantiate(engine::Prefab::FromJson("gates", doc), game.scene,
                                                 lm->LevelRoot()->GetTransform());
        EXPECT_NE(root, nullptr);
        return {root->GetTransform()->Find("GateA")->GetGameObject()->GetComponent<TransGate>(),
                root->GetTransform()->Find("GateB")->GetGameObject()->GetComponent<TransGate>()};
    }
};

}  // namespace

// The first bomb's blast reaches the second, 0.8 away, and the second's reaches the third. The
// first and third are 1.6 apart, beyond the reach of 1.5, so the third can only go off through the
// second, two delays after the first.
TEST_F(Props, BombsSetEachOtherOffAFifthOfASecondApart) {
    // In a row 0.8 apart along x (reach 1.5): the third is out of the first's reach.
    Bomb* bombs[3];
    for (int i = 0; i < 3; ++i) bombs[i] = Spawn("Bomb", {10.0f + 0.8f * i, Table, 0})->GetComponent<Bomb>();
    auto* near = Target(10.0f, 1.0f);  // beside the first bomb, off the ball's path
    // About 4.1 from the first bomb and farther from the others, so no blast in the row should
    // touch it.
    auto* far = Target(9.0f, 4.0f);
    game.Seconds(0.6f);
    // Slowly from the far side of the first bomb, so the ball never reaches the second itself.
    Ball({7, 0, 0}, {2.5f, 0, 0});
    // A negative time means not yet exploded, which also makes the loop below keep just the first
    // frame in which each bomb is seen to have gone off.
    float at[3] = {-1, -1, -1};
    float thrown = 0.0f;
    RunUntil(
        [&] {
            for (int i = 0; i < 3; ++i)
                if (at[i] < 0 && bombs[i]->DidBoom()) at[i] = Now();
            // The peak is kept because the chain runs on for about 0.4 s after the first blast, by
            // which time the target may have slowed down.
            thrown = std::max(thrown, near->Rigidbody->Velocity().Magnitude());
            return at[2] >= 0;
        },
        3.0f);
    ASSERT_GE(at[0], 0);
    EXPECT_FALSE(bombs[0]->GetGameObject()->ActiveSelf());
    // Explosions are noticed at frame boundaries, so the gap may be off by one frame of 1/60 s,
    // plus a little for float rounding.
    EXPECT_NEAR(at[1] - at[0], 0.2f, 1.0f / 60.0f + 1e-4f);
    EXPECT_NEAR(at[2] - at[1], 0.2f, 1.0f / 60.0f + 1e-4f);
    EXPECT_TRUE(near->HitReasonIsPlayer);
    EXPECT_GT(thrown, 2.0f) << "the blast throws the targets it hits";
    EXPECT_FALSE(far->HitReasonIsPlayer);
}

TEST_F(Props, ATargetSlidingIntoABombSetsItOffLikeTheBall) {
    auto* bomb = Spawn("Bomb", {10, Table, 0})->GetComponent<Bomb>();
    auto* slider = Target(10, -2.5f, true);
    // About 1.12 from the bomb, within a reach of 1.5, and one unit to the side of the slider's
    // straight path along x = 10.
    auto* bystander = Target(11.0f, 0.5f, true);  // movable: only the blast can hit it
    game.Seconds(0.6f);
    slider->Rigidbody->SetVelocity({0, 0, 5});
    ASSERT_TRUE(RunUntil([&] { return bomb->DidBoom(); }, 2.0f));
    EXPECT_TRUE(bystander->HitReasonIsPlayer);
    EXPECT_TRUE(slider->HitReasonIsPlayer);
    EXPECT_GT(TopSpeed(bystander->Rigidbody.Get(), 0.2f), 2.0f);
}

TEST_F(Props, ADiamondIsCollectedOnce) {
    // The wallet belongs to a singleton and may already hold diamonds, so the checks compare
    // against this starting value.
    int wallet = PlayerData::Instance().Diamond();
    auto* d = Diamond({10, 0, 0});
    // Kept from before the collection, so that the check that the object went inactive does not
    // depend on the diamond's state afterwards.
    auto* go = d->GetGameObject();
    Ball({10, 0, -3}, {0, 0, 6});
    ASSERT_TRUE(RunUntil([&] { return d->IsRecycle; }, 2.0f));
    EXPECT_EQ(PlayerData::Instance().Diamond(), wallet + 1);
    EXPECT_EQ(lm->LevelDiamondCount(), 1);
    EXPECT_FALSE(go->ActiveInHierarchy()) << "back in its pool";

    // A second ball in the same step, and a bomb going off next to where it lay, collect nothing.
    d->TriggerDiamond();
    // This bomb is 0.5 from where the diamond lay, well within reach, so distance is not what
    // keeps the count unchanged.
    Spawn("Bomb", {10.5f, Table, 0})->GetComponent<Bomb>()->TriggerBoom();
    game.Seconds(0.5f);
    EXPECT_EQ(PlayerData::Instance().Diamond(), wallet + 1);
    EXPECT_EQ(lm->LevelDiamondCount(), 1);

    // A diamond still on the table within a bomb's reach is collected by the blast.
    auto* e = Diamond({20, 0, 0});
    Spawn("Bomb", {20.8f, Table, 0})->GetComponent<Bomb>()->TriggerBoom();
    game.Seconds(0.25f);
    EXPECT_TRUE(e->IsRecycle);
    // The count covers the whole test: one diamond taken by the ball and one by the blast.
    EXPECT_EQ(lm->LevelDiamondCount(), 2);
}

TEST_F(Props, AGateSendsTheBallOutOfItsPairAlongThePairsDirectionAtTheSameSpeed) {
    // Gate B's direction has length 2 on purpose: the ball must leave at its incoming speed, so
    // the vector may only give the heading and not scale the velocity.
    auto [a, b] = Gates({10, Table, 0}, {0, 0, 1}, "GateB", {20, Table, 10}, {2, 0, 0}, "GateA");
    ASSERT_EQ(a->RelativeGate.Get(), b);
    auto* ball = Ball({10, 0, -3}, {0, 0, 12});
    ball->SetDrag(0.0f);
    ball->SetUseGravity(false);  // no table friction: the speed is the gate's alone
    float before = 0.0f;
    ASSERT_TRUE(RunUntil(
        [&] {
            // x = 15 lies midway between the gates at 10 and 20. The ball travels along x = 10
            // until the jump, so this ends up holding its speed in the last frame before the
            // teleport.
            if (ball->Position().x < 15.0f) before = ball->Velocity().Magnitude();
            return ball->Position().x > 15.0f;
        },
        1.0f));
    EXPECT_NEAR(ball->Position().z, 10.0f, 0.3f);
    EXPECT_NEAR(ball->Position().y, 0.0f, 1e-3f);
    Vector3 v = ball->Velocity();
    EXPECT_NEAR(v.x, before, 0.05f);
    EXPECT_NEAR(v.z, 0.0f, 1e-3f);
    // The receiving gate stays busy while the ball is still in it; otherwise the arriving ball
    // would count as a new entry and be sent back.
    EXPECT_EQ(b->WorkState(), TransGate::EWorkState::Transting);

    // It is not sent straight back; once it has left the pair, the pair works again.
    ASSERT_TRUE(RunUntil([&] { return b->WorkState() == TransGate::EWorkState::Free; }, 1.0f));
    EXPECT_GT(ball->Position().x, 20.5f);
    // The return trip: the ball enters gate B from the far side at speed 6 and should come out of
    // gate A along +z, with that speed now in z.
    ball->SetPosition({25, 0, 10});
    ball->SetVelocity({-6, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return ball->Position().x < 15.0f; }, 2.0f));
    // Needed besides the wait above: a ball that simply rolled past gate B would also drop below
    // 15 within 2 s, but would then be near 15 and not at gate A.
    EXPECT_NEAR(ball->Position().x, 10.0f, 0.3f);
    EXPECT_NEAR(ball->Velocity().z, 6.0f, 0.05f);
}

TEST_F(Props, AnUnpairedGateWarnsOnceDoesNothingAndIsReportedByTheLevelCheck) {
    // The capture must exist before the gates are built, because the warning is expected before
    // any frame has run.
    LogCapture log;
    auto g = Gates({10, Table, 0}, {0, 0, 1}, "", {20, Table, 10}, {0, 0, 1}, "GateA").first;
    EXPECT_TRUE(g->Invalid());
    EXPECT_TRUE(log.Contains("This transGate will not work because of the relativeGate is null"));
    std::vector<std::string> problems;
    g->CheckLevel(problems);
    EXPECT_EQ(problems, std::vector<std::string>{"RelativeGate: gate has no pair"});
    auto* ball = Ball({10, 0, -3}, {0, 0, 6});
    game.Seconds(1.0f);
    // The ball keeps its line and rolls beyond the gate at z = 0, so the unpaired gate neither
    // moved nor stopped it.
    EXPECT_NEAR(ball->Position().x, 10.0f, 0.05f);
    EXPECT_GT(ball->Position().z, 1.0f);
}

TEST_F(Props, AcceleratorPushesItsBallOncePerColliderInsideUntilAnyColliderLeaves) {
    auto* acc = Spawn("Accelerator", {10, Table, 0})->AddComponent<GameLogic::Accelerator>();
    acc->Force = {0, 0, 10};
    auto* ball = Ball({9.5f, 0, 0});
    ball->SetDrag(0.0f);
    auto* target = Spawn("TargetMovable", {10.6f, Table, 0})->GetComponent<LevelTarget>();
    // Without gravity there is no table friction, so a change in z speed comes from the pad alone.
    for (auto* rb : {ball, target->Rigidbody.Get()}) rb->SetUseGravity(false);
    PhysicsStep();  // both enter: the ball becomes the pushed body, pushed once for each
    EXPECT_EQ(acc->ForceTarget(), ball);
    PhysicsStep();
    // Force 10 N on 1 kg, twice, for one 0.02 s step.
    EXPECT_NEAR(ball->Velocity().z, 2 * 10.0f * 0.02f, 1e-3f);
    EXPECT_NEAR(target->Rigidbody->Velocity().z, 0.0f, 1e-4f);

    // Only the target is taken off the pad; the ball stays inside, which shows that one collider
    // leaving is enough to end the push.
    target->Rigidbody->SetPosition({10.6f, Table, 30});
    PhysicsStep();
    PhysicsStep();
    EXPECT_EQ(acc->ForceTarget(), nullptr);
    // Read after the pad has let go of the ball, so a push from before the exit is not mistaken
    // for a new one.
    float v = ball->Velocity().z;
    for (int i = 0; i < 5; ++i) PhysicsStep();
    EXPECT_NEAR(ball->Velocity().z, v, 1e-4f) << "the ball inside is no longer pushed";
    // The ball is still close to the pad's centre, so the push did not end because the ball had
    // left.
    EXPECT_LT(ball->Position().z, 1.5f);
}

// Inside the arena: a ball beyond |x| 7.5 is at rest at once.
TEST_F(Props, WhirlpoolDeclaresTheBallAtRestWhenItsOneSecondSpiralEnds) {
    Spawn("Whirlpool", {4, Table, -4});
    game.ball->isControl = true;  // the ball has been shot
    int ballsBefore = newBalls;
    ballBody->SetPosition({5.0f, 0, -4});
    ballBody->SetVelocity({-1, 0, 0});
    ASSERT_TRUE(RunUntil([&] { return game.controlPlayer->BeOtherControl; }, 0.5f));
    float entered = Now();
    // Readying the next ball may already have reset the stop state when this is checked, so a new
    // ball counts as the end of the spiral too.
    ASSERT_TRUE(RunUntil([&] { return game.controlPlayer->StopMove() || newBalls > ballsBefore; }, 2.0f));
    float rest = Now() - entered;
    // One second less a 0.02 s step; the upper bound leaves a few frames of slack.
    EXPECT_GE(rest, 0.98f);
    EXPECT_LE(rest, 1.1f);
    game.Frames(2);
    EXPECT_EQ(newBalls, ballsBefore + 1) << "the level readies the next ball";
    // The spiral shrinks the ball, so its full size has to be restored before it is played again.
    EXPECT_EQ(game.player->GetTransform()->LocalScale(), Vector3::One());
    EXPECT_FALSE(game.controlPlayer->BeOtherControl);
}

TEST_F(Props, WhirlpoolSwallowsTargetsAndANewBallEndsTheOldSpiralWithoutStoppingTheNewOne) {
    auto* pool = Spawn("Whirlpool", {4, Table, -4})->GetComponent<GameLogic::Whirlpool>();
    auto* t = Target(20, 0);
    game.Seconds(0.6f);
    // The target is moved in from x = 20 just before the ball, so the pool swallows both at once,
    // from opposite sides.
    t->Rigidbody->SetPosition({4.8f, Table, -4});
    ballBody->SetPosition({3.0f, 0, -4});
    game.Seconds(0.5f);
    EXPECT_TRUE(t->HitReasonIsPlayer) << "a swallowed target has left its place";
    ASSERT_NE(pool->playerRotate, nullptr);
    float shrunk = game.player->GetTransform()->LocalScale().x;
    // Half a second into a one-second spiral the scale should be near 0.5; 0.7 leaves room for the
    // time taken to enter.
    EXPECT_LT(shrunk, 0.7f);

    // The reset comes mid-spiral. If the old spiral kept running, it would go on shrinking the new
    // ball and declare it at rest when its second was up.
    ASSERT_TRUE(lm->ResetToNextBall());
    EXPECT_EQ(pool->playerRotate, nullptr);
    // Longer than the old spiral had left, so a late completion would show in the checks below.
    game.Seconds(1.5f);
    game.ball->isControl = true;
    EXPECT_FALSE(game.controlPlayer->StopMove()) << "the new ball was never declared at rest";
    EXPECT_EQ(game.player->GetTransform()->LocalScale(), Vector3::One());
    // The reset ends the ball's spiral only; the target's runs on until it has shrunk to nothing.
    EXPECT_LT(t->GetTransform()->LocalScale().x, 1e-3f);
}

TEST(SpiralRotate, CirclesTheCentreWhileDistanceAndScaleShrinkToNothing) {
    engine::Scene scene;
    scene.MakeActive();
    auto* centre = scene.CreateObject("Centre");
    auto* body = scene.CreateObject("Body");
    body->GetTransform()->SetPosition({2, 0, 0});
    body->GetTransform()->SetLocalScale({2, 2, 2});
    GameLogic::SpiralRotate s(nullptr);
    int done = 0;
    // Turns 10 degrees a step for 1 s, after a delay of 0.04 s, which the first two 0.02 s steps
    // use up.
    s.DoSpiralRotate(centre->GetTransform(), body->GetTransform(), 10.0f, 1.0f, [&] { ++done; }, 0.04f);
    s.Step(0.02f);
    s.Step(0.02f);
    EXPECT_EQ(body->GetTransform()->Position(), Vector3(2, 0, 0)) << "waits out its delay";
    // 25 steps make 0.5 s, half the duration: distance and scale both fall from 2 to 1, and the
    // angle reaches 25 x 10 = 250 degrees.
    for (int i = 0; i < 25; ++i) s.Step(0.02f);
    Vector3 p = body->GetTransform()->Position();
    EXPECT_NEAR(p.Magnitude(), 1.0f, 1e-3f);
    // The turn goes from +x towards -z, hence the negated z. atan2 gives values from -180 to 180,
    // so 250 degrees reads as -110.
    EXPECT_NEAR(std::atan2(-p.z, p.x) * 180.0f / 3.14159265f, 250.0f - 360.0f, 0.1f);
    EXPECT_NEAR(body->GetTransform()->LocalScale().x, 1.0f, 1e-3f);
    // 25 more steps should finish it; the cap of 30 allows for rounding and stops a spiral that
    // never completes from hanging the test.
    for (int i = 0; i < 30 && !s.IsCompleted; ++i) s.Step(0.02f);
    EXPECT_TRUE(s.IsCompleted);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(body->GetTransform()->LocalScale(), Vector3::Zero());

    // A body that disappears ends the spiral quietly.
    GameLogic::SpiralRotate q(nullptr);
    body->GetTransform()->SetPosition({1, 0, 0});
    q.DoSpiralRotate(centre->GetTransform(), body->GetTransform(), 10.0f, 1.0f, [&] { ++done; }, 0.0f);
    scene.Destroy(body);
    // The body is gone before the first step, so the spiral must mark itself completed without
    // touching it and without running the callback; the counter stays at 1.
    q.Step(0.02f);
    EXPECT_TRUE(q.IsCompleted);
    EXPECT_EQ(done, 1);
}

TEST(CutIntoPieces, SplitsABlockIntoCopiesOnItsCellsOnce) {
    engine::Scene scene;
    scene.MakeActive();
    auto* parent = scene.CreateObject("Parent");
    auto* block = scene.CreateObject("Block", parent->GetTransform());
    block->GetTransform()->SetLocalPosition({1, 0, 0});
    block->GetTransform()->SetLocalScale({2, 1, 3});
    auto* cut = block->AddComponent<GameLogic::CutIntoPieces>();
    // Pieces per axis. A block scaled (2, 1, 3) cut this way gives 2 x 1 x 3 = 6 pieces, each of
    // scale (1, 1, 1).
    cut->PieceCount = {2, 1, 3};
    cut->Cut();
    // The second call must add nothing, or the parent would hold more than the block and its six
    // pieces.
    cut->Cut();
    ASSERT_EQ(parent->GetTransform()->ChildCount(), 1u + 6u);
    EXPECT_EQ(block->GetTransform()->LocalScale(), Vector3(2, 1, 3));
    std::vector<Vector3> centres;
    // Starts at 1 because child 0 is the block itself, which stays under the parent at its own
    // scale.
    for (size_t i = 1; i < parent->GetTransform()->ChildCount(); ++i) {
        auto* piece = parent->GetTransform()->GetChild(i);
        EXPECT_EQ(piece->LocalScale(), Vector3(1, 1, 1));
        centres.push_back(piece->LocalPosition());
    }
    // The block is centred on x = 1 and is 2 wide, so the cell centres are at 0.5 and 1.5; along
    // z, 3 deep around 0, they are at -1, 0 and 1. The pieces run from the lowest cell to the
    // highest.
    EXPECT_EQ(centres.front(), Vector3(0.5f, 0, -1));
    EXPECT_EQ(centres.back(), Vector3(1.5f, 0, 1));
}
