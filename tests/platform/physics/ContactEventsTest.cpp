/*
 * Plays small scenes through the physics world and checks which contact and trigger callbacks each
 * object hears, and that the world's bodies and pairs match. A test builds a floor, balls or
 * trigger zones, hangs recorders on them, runs game time, then reads the recorded events.
 * Recorders go on before the first frames run, since an event sent earlier would not be in their
 * logs. Exact event counts matter as much as the positions: a contact dropped and made again shows
 * up as an extra enter or exit.
 */
#include "PhysicsFixture.h"

namespace engine::test {
namespace {

TEST_F(PhysicsTest, CollisionEnterAndExitReachBothSidesWithNormalsTowardsTheReceiver) {
    SceneObject* floor = MakeFloor();
    // The radius is 0.5, so the ball starts with 1 unit of air under it and lands with real speed.
    SceneObject* ball = MakeBall("Ball", {0, 1.5f, 0});
    auto* floorLog = floor->AddComponent<PhysicsRecorder>();
    auto* ballLog = ball->AddComponent<PhysicsRecorder>();
    RunSeconds(1.0);
    ASSERT_EQ(ballLog->enters.size(), 1u);
    ASSERT_EQ(floorLog->enters.size(), 1u);

    // This refers into the recorder's vector, so it is only good until another enter is appended;
    // both references are read before the scene runs again.
    const Collision& onBall = ballLog->enters[0];
    EXPECT_EQ(onBall.gameObject, floor);
    EXPECT_EQ(onBall.collider, floor->GetComponent<BoxCollider>());
    EXPECT_EQ(onBall.rigidbody, nullptr);  // the floor is static
    ASSERT_FALSE(onBall.contacts.empty());
    EXPECT_GT(onBall.contacts[0].normal.y, 0.99f);  // from the floor up to the ball
    EXPECT_NEAR(onBall.contacts[0].point.y, 0.0f, 0.1f);  // midway into the first step's overlap
    EXPECT_LT(onBall.relativeVelocity.y, -1.0f);  // the ball was falling onto it

    const Collision& onFloor = floorLog->enters[0];
    EXPECT_EQ(onFloor.gameObject, ball);
    EXPECT_EQ(onFloor.rigidbody, Body(ball));
    ASSERT_FALSE(onFloor.contacts.empty());
    // The same contact seen from the other side: the normal is flipped, pointing from the ball
    // down into the floor.
    EXPECT_LT(onFloor.contacts[0].normal.y, -0.99f);

    Body(ball)->SetVelocity({0, 8, 0});
    // 0.1 s is 6 frames, or about 5 fixed steps: enough to part the pair, too short for the ball
    // to come back and add a second enter.
    RunSeconds(0.1);
    ASSERT_EQ(floorLog->exits.size(), 1u);
    ASSERT_EQ(ballLog->exits.size(), 1u);
    EXPECT_GT(floorLog->exits[0].otherVelocity.y, 5.0f);  // the ball's velocity as it left
    EXPECT_EQ(floorLog->exits[0].gameObject, ball);
    EXPECT_EQ(floorLog->log, (std::vector<std::string>{"enter", "exit"}));
}

TEST_F(PhysicsTest, ChildCollidersJoinTheBodyAndReportToBothObjects) {
    MakeFloor();
    SceneObject* root = scene.CreateObject("Dumbbell");
    root->GetTransform()->SetPosition({0, 2, 0});
    auto* rootLog = root->AddComponent<PhysicsRecorder>();
    // The root has a body but no collider of its own; the spheres added to its children afterwards
    // must find this body up the hierarchy.
    root->AddComponent<RigidBody>();
    SceneObject* left = scene.CreateObject("Left", root->GetTransform());
    left->GetTransform()->SetLocalPosition({-1, 0, 0});
    left->AddComponent<SphereCollider>();
    auto* leftLog = left->AddComponent<PhysicsRecorder>();
    SceneObject* right = scene.CreateObject("Right", root->GetTransform());
    right->GetTransform()->SetLocalPosition({1, 0, 0});
    right->AddComponent<SphereCollider>();

    RunSeconds(2.0);
    // Both spheres rest on the floor as one body.
    EXPECT_NEAR(left->GetTransform()->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(right->GetTransform()->Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(Vector3::Distance(left->GetTransform()->Position(), right->GetTransform()->Position()), 2.0f, 1e-3f);
    EXPECT_EQ(left->GetComponent<SphereCollider>()->AttachedRigidBody(), root->GetComponent<RigidBody>());
    EXPECT_EQ(rootLog->enters.size(), 2u);  // one per touching collider pair
    // The left child hears only the pair of its own collider, while the root hears both.
    EXPECT_EQ(leftLog->enters.size(), 1u);
    EXPECT_EQ(World().BulletObjectCount(), 2u);  // the floor and the one compound body
}

TEST_F(PhysicsTest, TriggerReportsEnterStayEachStepAndExitToBothSides) {
    // Without gravity the ball keeps to the x axis at a constant speed, which makes the overlap
    // time below computable.
    World().SetGravity(Vector3::Zero());
    SceneObject* zone = MakeBox("Zone", {3, 0, 0}, {1, 1, 1});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<PhysicsRecorder>();
    SceneObject* ball = MakeBall("Ball", {0, 0, 0});
    auto* ballLog = ball->AddComponent<PhysicsRecorder>();
    Body(ball)->SetVelocity({5, 0, 0});
    // The zone spans x 2.5 to 3.5, so the ball touches it with its centre from x = 2 to x = 4,
    // that is from 0.4 s to 0.8 s, well inside the run.
    RunSeconds(2.0);

    EXPECT_TRUE(zoneLog->enters.empty());  // triggers never collide
    ASSERT_EQ(zoneLog->triggerEnters.size(), 1u);
    ASSERT_EQ(zoneLog->triggerExits.size(), 1u);
    EXPECT_EQ(zoneLog->triggerEnters[0], ball->GetComponent<SphereCollider>());
    EXPECT_EQ(ballLog->triggerEnters[0], zone->GetComponent<BoxCollider>());
    // Overlap lasts while the centre crosses 2 units (box width + ball diameter) at 5 units/s:
    // 0.4 s, 20 steps.
    EXPECT_NEAR(static_cast<int>(zoneLog->triggerStays.size()), 20, 1);
    EXPECT_EQ(ballLog->triggerStays.size(), zoneLog->triggerStays.size());
    EXPECT_EQ(zoneLog->log.front(), "tenter");
    EXPECT_EQ(zoneLog->log.back(), "texit");
    EXPECT_FLOAT_EQ(Body(ball)->Velocity().x, 5.0f);  // passed through untouched
}

TEST_F(PhysicsTest, StaticTriggerIgnoresStaticColliders) {
    // The zone reaches from y = -2 to 2 and so overlaps the floor, but neither object has a rigid
    // body.
    SceneObject* zone = MakeBox("Zone", {0, 0, 0}, {4, 4, 4});
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* log = zone->AddComponent<PhysicsRecorder>();
    MakeFloor();
    RunSeconds(0.2);
    EXPECT_TRUE(log->log.empty());
}

TEST_F(PhysicsTest, LayersThatDoNotCollideNeverTouchNorTrigger) {
    constexpr int BallLayer = 8, FloorLayer = 9;
    // The layer matrix outlives the scene; the fixture's TearDown resets it for the next test.
    Layers::SetCollides(BallLayer, FloorLayer, false);
    SceneObject* floor = MakeFloor();
    auto* floorLog = floor->AddComponent<PhysicsRecorder>();
    // Created at its resting height and still on a layer that collides with the floor's, to prove
    // the contact exists before the layers change.
    SceneObject* ball = MakeBall("Ball", {0, 0.5f, 0});
    RunSeconds(1.0);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.02f);
    EXPECT_EQ(floorLog->enters.size(), 1u);

    // Changing layers at run time takes effect at the next step: the ball drops through.
    ball->SetLayer(BallLayer);
    floor->SetLayer(FloorLayer);
    RunSeconds(0.5);
    EXPECT_LT(ball->GetTransform()->Position().y, -0.5f);
    // The exit comes from the layer change alone: the ball never lifted off the floor.
    EXPECT_EQ(floorLog->exits.size(), 1u);

    // The zone fills y -3.5 to -2.5 on the ball's way down; below -4 the whole ball has passed
    // through it.
    SceneObject* zone = MakeBox("Zone", {0, -3, 0}, {4, 1, 4});
    zone->SetLayer(FloorLayer);
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    auto* zoneLog = zone->AddComponent<PhysicsRecorder>();
    RunSeconds(1.0);
    EXPECT_LT(ball->GetTransform()->Position().y, -4.0f);
    EXPECT_TRUE(zoneLog->log.empty());
}

TEST_F(PhysicsTest, RestingContactSurvivesChangesElsewhere) {
    SceneObject* floor = MakeFloor();
    auto* floorLog = floor->AddComponent<PhysicsRecorder>();
    SceneObject* ball = MakeBall("Ball", {0, 0.6f, 0});
    RunSeconds(2.0);
    // The checks below mean nothing unless the ball is already asleep here.
    ASSERT_TRUE(Body(ball)->IsSleeping());
    // New colliders and bodies elsewhere leave the sleeping contact alone.
    MakeBox("Wall", {5, 1, 0}, {1, 2, 1});
    MakeBall("Other", {-5, 3, 0});
    RunSeconds(1.0);
    EXPECT_TRUE(Body(ball)->IsSleeping());
    EXPECT_EQ(floorLog->exits.size(), 0u);
    // One enter is Ball's landing, the other is Other's, dropped onto the same floor at x = -5. A
    // contact rebuilt for Ball would make three.
    EXPECT_EQ(floorLog->enters.size(), 2u);

    // Put to sleep and teleported, as when a ball is readied: it stands still at the new place.
    Body(ball)->SetVelocity({3, 0, 0});
    RunSeconds(0.2);
    // Sleep comes while the ball still moves. If its 3 units/s lived on, it would drift up to 1.5
    // units in the 0.5 s below.
    Body(ball)->Sleep();
    ball->GetTransform()->SetPosition({2, 0.5f, 2});
    RunSeconds(0.5);
    EXPECT_NEAR(Vector3::Distance(ball->GetTransform()->Position(), {2, 0.5f, 2}), 0.0f, 0.01f);
    EXPECT_LT(Body(ball)->Velocity().Magnitude(), 0.05f);
}

// Destroys or deactivates the other object on first contact.
class Breaker : public Component {
public:
    bool destroy = true;
    int hits = 0;
    // Runs while contact events are being delivered, so the other object goes away in the middle
    // of that delivery.
    void OnCollisionEnter(const Collision& c) override {
        ++hits;
        if (destroy)
            c.gameObject->GetScene()->Destroy(c.gameObject);
        else
            c.gameObject->SetActive(false);
    }
};

TEST_F(PhysicsTest, DestroyingOrDeactivatingDuringContactIsSafe) {
    for (bool destroy : {true, false}) {
        SCOPED_TRACE(destroy);
        // Each mode gets its own scene, so the objects are built by hand: the fixture's helpers
        // only build in its shared one.
        Scene local;
        SceneObject* floor = local.CreateObject("Floor");
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        auto* breaker = floor->AddComponent<Breaker>();
        breaker->destroy = destroy;
        auto* floorLog = floor->AddComponent<PhysicsRecorder>();
        SceneObject* ball = local.CreateObject("Ball");
        ball->GetTransform()->SetPosition({0, 1, 0});
        ball->AddComponent<SphereCollider>();
        ball->AddComponent<RigidBody>();
        auto* ballLog = ball->AddComponent<PhysicsRecorder>();
        // Tells whether the object still exists; the raw pointer must not be used once the ball is
        // destroyed.
        Ref<SceneObject> ballRef = ball;
        for (int i = 0; i < 90; ++i) {
            local.Step(1.0 / 60.0);
            local.EndFrame();
        }
        EXPECT_EQ(breaker->hits, 1);
        // The floor's recorder gets its enter even though Breaker, on the same object, removes the
        // ball during that contact.
        EXPECT_EQ(floorLog->enters.size(), 1u);
        EXPECT_EQ(local.Physics().TouchingPairCount(), 0u);
        if (destroy) {
            EXPECT_FALSE(ballRef);
            EXPECT_TRUE(floorLog->exits.empty());  // nothing is reported about a destroyed body
        } else {
            ASSERT_EQ(floorLog->exits.size(), 1u);  // a deactivated one leaves with an exit
            EXPECT_EQ(floorLog->exits[0].gameObject, ball);
            EXPECT_TRUE(ballLog->exits.empty());  // an inactive object hears nothing
            ball->SetActive(true);
            // The ball was switched off where it touched the floor, so a few frames are enough for
            // a new contact.
            for (int i = 0; i < 10; ++i) local.Step(1.0 / 60.0);
            EXPECT_EQ(breaker->hits, 2);  // back in the world, touching again
        }
    }
}

TEST_F(PhysicsTest, DisabledColliderLeavesTheWorldAndComesBack) {
    SceneObject* floor = MakeFloor();
    SceneObject* ball = MakeBall("Ball", {0, 0.5f, 0});
    RunSeconds(0.5);
    EXPECT_EQ(World().BulletObjectCount(), 2u);
    floor->GetComponent<BoxCollider>()->SetEnabled(false);
    // Checked before any step runs: disabling takes the floor's object out at once.
    EXPECT_EQ(World().BulletObjectCount(), 1u);
    RunSeconds(0.3);
    float y = ball->GetTransform()->Position().y;
    EXPECT_LT(y, 0.2f);  // woken and falling: the floor is gone
    // Lifted clear first, because the ball has sunk into the space the floor is about to fill
    // again.
    ball->GetTransform()->SetPosition({0, 2, 0});
    floor->GetComponent<BoxCollider>()->SetEnabled(true);
    RunSeconds(2.0);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace engine::test
