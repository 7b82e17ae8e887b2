/*
 * Drives bodies and colliders through the scene API and checks the motion that comes out, from
 * rest and sleep to bounces, blasts and toppling. Tests advance with RunSeconds, or with
 * World().Step where the arithmetic of a single physics step matters. Positions are read back from
 * the Transform, velocities and sleep state from the RigidBody. The bounce and determinism tests
 * build scenes of their own, so no body carries over from one run to the next.
 */
#include <cmath>
#include <cstring>

#include "PhysicsFixture.h"
#include "platform/physics/CylinderCollider.h"
#include "platform/scene/Prefab.h"

namespace engine::test {
namespace {

TEST_F(PhysicsTest, BallFallsOntoFloorComesToRestAndSleeps) {
    MakeFloor();
    SceneObject* ball = MakeBall("Ball", {0, 3, 0});
    // Half a second leaves the ball in the air: at 9.81 m/s² the 2.5 m down to contact takes about
    // 0.71 s.
    RunSeconds(0.5);
    EXPECT_LT(ball->GetTransform()->Position().y, 3.0f);  // poses are written back
    EXPECT_FALSE(Body(ball)->IsSleeping());
    RunSeconds(4.5);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(Body(ball)->IsSleeping());
    // Exact equality is meant: a sleeping body reports zero, not a small leftover speed.
    EXPECT_EQ(Body(ball)->Velocity(), Vector3::Zero());

    // A force wakes it; a velocity set while asleep is kept.
    Body(ball)->SetVelocity({0, 5, 0});
    // No step has run since SetVelocity, so the call itself has to wake the body.
    EXPECT_FALSE(Body(ball)->IsSleeping());
    RunSeconds(0.1);
    // Ballistic height after 0.1 s is about 0.5 + 5 × 0.1 − 0.05 = 0.95, well above the resting
    // 0.5.
    EXPECT_GT(ball->GetTransform()->Position().y, 0.6f);
}

TEST_F(PhysicsTest, SleepThresholdIsMassNormalisedEnergy) {
    scene.Physics().SetGravity(Vector3::Zero());
    SceneObject* slow = MakeBall("Slow", {0, 0, 0});
    SceneObject* fast = MakeBall("Fast", {5, 0, 0});
    for (SceneObject* o : {slow, fast}) {
        // A mass other than 1 shows the normalisation. The slow ball has 0.5 × 3² = 4.5 per unit
        // of mass, below 5, but 13.5 in plain kinetic energy, which would keep it awake. The fast
        // ball has 0.5 × 3.3² = 5.4 and stays awake.
        Body(o)->SetMass(3.0f);
        Body(o)->SetAngularDrag(0.0f);
        Body(o)->SetSleepThreshold(5.0f);  // energy 0.5 v² below 5: |v| < 3.16
    }
    Body(slow)->SetVelocity({3.0f, 0, 0});
    Body(fast)->SetVelocity({3.3f, 0, 0});
    RunSeconds(0.3);
    EXPECT_FALSE(Body(slow)->IsSleeping());  // not yet 0.4 s below the threshold
    RunSeconds(0.3);
    EXPECT_TRUE(Body(slow)->IsSleeping());
    EXPECT_FALSE(Body(fast)->IsSleeping());
    EXPECT_FLOAT_EQ(Body(fast)->Velocity().x, 3.3f);
}

TEST_F(PhysicsTest, RestitutionDecidesTheBounce) {
    // The bounds apply to the highest centre position after the first bounce, not to the height of
    // the ball's underside.
    struct Case {
        float bounciness;
        float minRebound, maxRebound;
    };
    // A full bounce should return near the starting 2.5, with room for losses in the solver. With
    // no bounce the centre may not pass 0.55, its resting 0.5 plus a little slack.
    for (Case c : {Case{1.0f, 1.6f, 2.6f}, Case{0.0f, 0.0f, 0.55f}}) {
        Scene local;
        SceneObject* floor = local.CreateObject("Floor");
        // The box is 1 thick, so a centre at −0.5 puts the floor's top at y = 0.
        floor->GetTransform()->SetPosition({0, -0.5f, 0});
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        // Floor and ball get the same bounciness. With 1 and 1, or 0 and 0, the product, average,
        // minimum and maximum all agree, so the result does not hang on how the two materials are
        // combined.
        floor->GetComponent<BoxCollider>()->SetMaterial({c.bounciness, 0.6f, 0});
        SceneObject* ball = local.CreateObject("Ball");
        ball->GetTransform()->SetPosition({0, 2.5f, 0});
        ball->AddComponent<SphereCollider>()->SetMaterial({c.bounciness, 0.6f, 0});
        ball->AddComponent<RigidBody>();
        bool bounced = false;
        float prevY = 2.5f, rebound = 0.0f;
        // 150 frames are 2.5 s. Falling 2 m and rising again takes about 1.3 s, so the first peak
        // is inside the window.
        for (int i = 0; i < 150; ++i) {
            local.Step(1.0 / 60.0);
            local.EndFrame();
            float y = ball->GetTransform()->Position().y;
            // The maximum is taken only once the ball has begun to rise; otherwise the starting
            // height of 2.5 would count as the rebound. A ball that never rises leaves rebound at
            // 0, which the second case allows.
            if (!bounced && y > prevY) bounced = true;
            if (bounced) rebound = std::max(rebound, y);
            prevY = y;
        }
        SCOPED_TRACE(c.bounciness);
        EXPECT_GE(rebound, c.minRebound);
        EXPECT_LE(rebound, c.maxRebound);
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityByTheirRule) {
    World().SetGravity(Vector3::Zero());
    struct Case {
        EForceMode mode;
        float expectedVx;  // mass 2, vector (4, 0, 0), one fixed step of 0.02 s afterwards
    };
    const Case cases[] = {
        {EForceMode::Impulse, 2.0f},          // J / m
        {EForceMode::VelocityChange, 4.0f},   // dv
        {EForceMode::Force, 0.04f},           // F / m × dt
        {EForceMode::Acceleration, 0.08f},    // a × dt
    };
    int i = 0;
    for (const Case& c : cases) {
        // Balls of radius 0.5 set 3 apart cannot touch, so each velocity comes from its own force.
        // The names B0 to B3 follow the order of cases, which the lookups below rely on.
        SceneObject* o = MakeBall("B" + std::to_string(i), {static_cast<float>(i) * 3.0f, 0, 0});
        Body(o)->SetMass(2.0f);
        Body(o)->AddForce({4, 0, 0}, c.mode);
        ++i;
    }
    // Impulses act at once, before any step.
    EXPECT_FLOAT_EQ(Body(scene.Find("B0"))->Velocity().x, 2.0f);
    // Force and Acceleration show up only through this step: 4 / 2 × 0.02 = 0.04 and 4 × 0.02 =
    // 0.08. The two immediate modes must come through it unchanged.
    World().Step(0.02f);
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(Body(scene.Find("B" + std::to_string(k)))->Velocity().x, cases[k].expectedVx, 1e-5f);
    }
}

TEST_F(PhysicsTest, DragScalesVelocityEachStep) {
    World().SetGravity(Vector3::Zero());
    SceneObject* ball = MakeBall("Ball", {0, 0, 0});
    RigidBody* rb = Body(ball);
    // The large drag tells this rule apart from a factor of 1 − drag × dt, which would be 0 here
    // and stop the ball.
    rb->SetDrag(50.0f);  // 1 / (1 + 50 × 0.02) = 1/2
    rb->SetVelocity({8, 0, 0});
    World().Step(0.02f);
    EXPECT_NEAR(rb->Velocity().x, 4.0f, 1e-5f);
    rb->SetDrag(1.0f);
    // Each step divides by 1.02, so ten steps take 4 down to about 3.28.
    for (int i = 0; i < 10; ++i) World().Step(0.02f);
    EXPECT_NEAR(rb->Velocity().x, 4.0f * std::pow(1.0f / 1.02f, 10.0f), 1e-4f);
}

TEST_F(PhysicsTest, KinematicSwitchKeepsTheBodyAndFollowsTheTransform) {
    MakeFloor();
    SceneObject* ball = MakeBall("Ball", {0, 5, 0});
    RunSeconds(0.3);
    RigidBody* rb = Body(ball);
    // The ball is in mid-fall at this point, so the switch must also stop the motion it already
    // has.
    rb->SetKinematic(true);
    float y = ball->GetTransform()->Position().y;
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(ball->GetTransform()->Position().y, y);
    EXPECT_TRUE(rb->IsKinematic());

    // Moved by game code, it drives into a resting dynamic ball and pushes it.
    SceneObject* target = MakeBall("Target", {3, 0.5f, 0});
    // A kinematic body takes its pose from the Transform, so this places it on the floor, level
    // with the target.
    ball->GetTransform()->SetPosition({0, 0.5f, 0});
    RunSeconds(1.0);
    for (int i = 0; i < 30; ++i) {
        // The 30 moves add up to at most 3 units. The two surfaces meet when the ball reaches x =
        // 2, so the later moves have to push the target along.
        rb->MovePosition(rb->Position() + Vector3{0.1f, 0, 0});
        RunSeconds(1.0 / 60.0);
    }
    EXPECT_GT(target->GetTransform()->Position().x, 3.2f);

    rb->SetKinematic(false);
    // Moved to x = −5, the ball drops onto bare floor, away from the target it pushed.
    ball->GetTransform()->SetPosition({-5, 4, 0});
    RunSeconds(2.0);
    EXPECT_NEAR(ball->GetTransform()->Position().y, 0.5f, 0.05f);  // dynamic again: it fell
}

TEST_F(PhysicsTest, FrozenAxesDoNotMove) {
    World().SetGravity({0, -9.81f, 0});
    SceneObject* ball = MakeBall("Ball", {0, 2, 0});
    Body(ball)->SetConstraints(ERigidBodyConstraints::FreezePositionY | ERigidBodyConstraints::FreezeRotationX);
    // The change of velocity gives 1 m/s along x, so about 0.5 m in half a second; a frozen y must
    // not hold x back.
    Body(ball)->AddForce({1, 0, 0}, EForceMode::VelocityChange);
    RunSeconds(0.5);
    EXPECT_FLOAT_EQ(ball->GetTransform()->Position().y, 2.0f);
    EXPECT_GT(ball->GetTransform()->Position().x, 0.4f);
}

TEST_F(PhysicsTest, ExplosionFallsOffWithDistanceToTheSurfaceAndStopsAtTheRadius) {
    World().SetGravity(Vector3::Zero());
    // Ball centres 1, 3 and 6 from the blast along x; radius 0.5, blast radius 5.
    SceneObject* near = MakeBall("Near", {1, 0, 0});
    SceneObject* mid = MakeBall("Mid", {3, 0, 0});
    SceneObject* far = MakeBall("Far", {6, 0, 0});
    // Falloff is measured from the nearest surface point: 0.5, 2.5 and 5.5 for the three balls.
    // That leaves factors of 0.9 and 0.5, and nothing for the last, which lies beyond the radius
    // of 5. The expected velocities equal the impulses, so the default mass must be 1.
    for (SceneObject* o : {near, mid, far}) Body(o)->AddExplosionForce(10.0f, Vector3::Zero(), 5.0f, 0.0f, EForceMode::Impulse);
    EXPECT_NEAR(Body(near)->Velocity().x, 10.0f * (1.0f - 0.5f / 5.0f), 1e-3f);
    EXPECT_NEAR(Body(mid)->Velocity().x, 10.0f * (1.0f - 2.5f / 5.0f), 1e-3f);
    EXPECT_EQ(Body(far)->Velocity(), Vector3::Zero());
    EXPECT_NEAR(Body(near)->Velocity().y, 0.0f, 1e-4f);

    // The upwards modifier lowers the apparent centre, so the push gains an upward part.
    SceneObject* lifted = MakeBall("Lifted", {0, 0, 3});
    Body(lifted)->AddExplosionForce(10.0f, Vector3::Zero(), 5.0f, 1.0f, EForceMode::Impulse);
    EXPECT_GT(Body(lifted)->Velocity().y, 0.5f);
    // Radius 0: full power at any distance.
    SceneObject* anywhere = MakeBall("Anywhere", {0, 0, 50});
    Body(anywhere)->AddExplosionForce(10.0f, Vector3::Zero(), 0.0f, 0.0f, EForceMode::Impulse);
    EXPECT_NEAR(Body(anywhere)->Velocity().z, 10.0f, 1e-3f);
}

// Positions after a busy scene: balls bounce off walls, each other and a stack of boxes.
std::vector<Vector3> RunBusyScene() {
    // The scene is local and every input below is computed from loop indices, so two calls differ
    // in nothing that the simulation should see.
    Scene s;
    auto box = [&s](Vector3 p, Vector3 size, bool dynamic) {
        SceneObject* o = s.CreateObject("Box");
        o->GetTransform()->SetPosition(p);
        // The yaw depends on x, so the boxes do not line up with the axes: 14° for the stack at x
        // = 2 and 28° for the wall at x = 4.
        o->GetTransform()->SetRotation(Quaternion::Euler(0, p.x * 7.0f, 0));
        o->AddComponent<BoxCollider>()->SetSize(size);
        o->GetComponent<BoxCollider>()->SetMaterial({0.5f, 0.4f, 0.0f});
        // Without a RigidBody the box stays a fixed obstacle; the floor and the wall are made this
        // way.
        if (dynamic) o->AddComponent<RigidBody>()->SetMass(0.5f);
        return o;
    };
    box({0, -0.5f, 0}, {20, 1, 20}, false);
    box({4, 1, 0}, {1, 2, 8}, false);
    std::vector<SceneObject*> moving;
    // Centres at 0.3, 0.9, 1.5 and 2.1 stack the 0.6 cubes face to face, each shifted 0.2 along z.
    for (int i = 0; i < 4; ++i) moving.push_back(box({2.0f, 0.3f + 0.6f * static_cast<float>(i), 0.2f * static_cast<float>(i)}, {0.6f, 0.6f, 0.6f}, true));
    for (int i = 0; i < 5; ++i) {
        SceneObject* b = s.CreateObject("Ball");
        b->GetTransform()->SetPosition({-3.0f + static_cast<float>(i) * 0.3f, 0.5f + static_cast<float>(i), -2.0f + static_cast<float>(i)});
        b->AddComponent<SphereCollider>()->SetMaterial({0.8f, 0.3f, 0.01f});
        auto* rb = b->AddComponent<RigidBody>();
        rb->SetDrag(0.1f);
        rb->AddForce({6.0f, 0.0f, 1.5f - static_cast<float>(i) * 0.7f}, EForceMode::Impulse);
        moving.push_back(b);
    }
    for (int f = 0; f < 300; ++f) {
        s.Step(1.0 / 60.0);
        s.EndFrame();
    }
    std::vector<Vector3> out;
    for (SceneObject* o : moving) {
        out.push_back(o->GetTransform()->Position());
        Quaternion q = o->GetTransform()->Rotation();
        // Each object adds two entries, its position and then its rotation, so the last two belong
        // to the fifth ball, which started at x = −3 + 4 × 0.3 = −1.8. For a unit quaternion x, y
        // and z fix w up to its sign.
        out.push_back({q.x, q.y, q.z});
    }
    return out;
}

TEST(PhysicsDeterminism, IdenticalRunsEndBitIdentical) {
    std::vector<Vector3> a = RunBusyScene();
    std::vector<Vector3> b = RunBusyScene();
    ASSERT_EQ(a.size(), b.size());
    // Comparing bytes also catches a difference in the last bit or between 0 and −0, which a
    // tolerance or == would let through.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)), 0);
    // Something did move, so the comparison means something.
    EXPECT_GT(std::fabs(a.back().x) + std::fabs(a[a.size() - 2].x + 1.8f), 0.1f);
}

TEST_F(PhysicsTest, PrefabFieldsConfigureBodiesAndColliders) {
    auto asset = Prefab::FromJson("PhysicsPrefab", nlohmann::json::parse(R"({"format": 1, "root": {
        "name": "Ball", "position": [0, 2, 0], "components": [
          {"type": "RigidBody", "mass": 2.5, "drag": 0.3, "useGravity": false, "sleepThreshold": 5,
           "freezePositionY": true},
          {"type": "SphereCollider", "radius": 0.25, "isTrigger": false, "bounciness": 0.7, "friction": 0.1}]}})"));
    SceneObject* o = Prefab::Instantiate(asset, scene);
    ASSERT_NE(o, nullptr);
    RigidBody* rb = o->GetComponent<RigidBody>();
    EXPECT_FLOAT_EQ(rb->Mass(), 2.5f);
    EXPECT_FLOAT_EQ(rb->Drag(), 0.3f);
    EXPECT_FALSE(rb->UseGravity());
    EXPECT_FLOAT_EQ(rb->SleepThreshold(), 5.0f);
    EXPECT_TRUE(HasFlag(rb->Constraints(), ERigidBodyConstraints::FreezePositionY));
    auto* sphere = o->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(sphere->Radius(), 0.25f);
    EXPECT_FLOAT_EQ(sphere->Material().bounciness, 0.7f);
    EXPECT_EQ(sphere->AttachedRigidBody(), nullptr);  // attached at the next step
    RunSeconds(0.1);
    EXPECT_EQ(sphere->AttachedRigidBody(), rb);
    EXPECT_FLOAT_EQ(o->GetTransform()->Position().y, 2.0f);  // no gravity

    auto bad = Prefab::FromJson("BadBody", nlohmann::json::parse(
        R"({"format": 1, "root": {"name": "B", "components": [{"type": "RigidBody", "mass": -1}]}})"));
    // One field out of range refuses the whole object: the caller gets null, not a body with a
    // default mass.
    EXPECT_EQ(Prefab::Instantiate(bad, scene), nullptr);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// A pin whose object origin is its base: one cylinder collider, centre offset half its height.
TEST_F(PhysicsTest, OffsetColliderBodyStandsOnItsBaseAndTopplesAtItsCentreOfMass) {
    MakeFloor();
    SceneObject* pin = scene.CreateObject("Pin");
    pin->GetTransform()->SetPosition({1, 0, 2});
    auto* cylinder = pin->AddComponent<CylinderCollider>();
    cylinder->SetRadius(0.3f);
    cylinder->SetHeight(1.2f);
    // The centre is half of 1.2 above the origin, so the cylinder spans y = 0 to 1.2 and the
    // object's position is its base.
    cylinder->SetCenter({0, 0.6f, 0});
    RigidBody* rb = pin->AddComponent<RigidBody>();
    RunSeconds(1.5);

    Transform* t = pin->GetTransform();
    EXPECT_LT(Vector3::Distance(t->Position(), {1, 0, 2}), 2e-3f);  // the base stays where it was placed
    // The limit 0.9999 allows a tilt of about 0.8°.
    EXPECT_GT((t->Rotation() * Vector3::Up()).y, 0.9999f);
    EXPECT_LT(Vector3::Distance(rb->WorldCenterOfMass(), {1, 0.6f, 2}), 2e-3f);  // mass at the shape, not the base
    EXPECT_TRUE(rb->IsSleeping());
    // The floor and the pin: collider and body together make one Bullet object, not two.
    EXPECT_EQ(World().BulletObjectCount(), 2u);

    // The push acts 0.6 above the centre of mass, so besides moving the pin it gives it a turn of
    // 1.5 × 0.6 = 0.9 about that centre.
    rb->AddForceAtPosition({1.5f, 0, 0}, {1, 1.2f, 2}, EForceMode::Impulse);  // a push at the top
    RunSeconds(2.0);
    Vector3 up = t->Rotation() * Vector3::Up();
    EXPECT_LT(std::fabs(up.y), 0.05f);  // lying on its side
    EXPECT_GT(up.x, 0.9f);              // fallen the way it was pushed
    // On its side the cylinder rests on its curved face, so its centre is one radius, 0.3, above
    // the floor.
    EXPECT_NEAR(rb->WorldCenterOfMass().y, 0.3f, 0.02f);
    // The object's origin is still the base: half the height from the centre, along the axis.
    EXPECT_LT(Vector3::Distance(t->Position() + up * 0.6f, rb->WorldCenterOfMass()), 2e-3f);
    // With the axis level the base is as high as the centre. Writing the centre of mass straight
    // to the Transform would pass this check but fail the one above.
    EXPECT_NEAR(t->Position().y, 0.3f, 0.02f);
}

}  // namespace
}  // namespace engine::test
