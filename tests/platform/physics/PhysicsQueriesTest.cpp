#include <functional>
#include <optional>

#include "PhysicsFixture.h"

#include <random>

#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/ConvexHullCollider.h"
#include "platform/physics/CylinderCollider.h"

#include <functional>

namespace engine::test {
namespace {

constexpr uint32_t All = 0xffffffffu;

class PhysicsQueryTest : public PhysicsTest {
protected:
    void SetUp() override {
        near = MakeBox("Near", {3, 0, 0}, {1, 4, 4});    // face at x = 2.5
        far = MakeBox("Far", {6, 0, 0}, {1, 4, 4});      // face at x = 5.5
        far->SetLayer(FarLayer);
    }
    static constexpr int FarLayer = 5;
    SceneObject* near = nullptr;
    SceneObject* far = nullptr;
};

TEST_F(PhysicsQueryTest, SphereCastHitsTheNearestWallAtContactDistance) {
    RaycastHit hit;
    ASSERT_TRUE(World().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20.0f, All, EQueryTriggers::Collide, hit));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 2.0f, 1e-3f);
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    Vector3 centre = hit.point + hit.normal * 0.5f;
    EXPECT_NEAR(centre.x, 2.0f, 1e-3f);

    EXPECT_FALSE(World().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 1.9f, All, EQueryTriggers::Collide, hit));
    EXPECT_FALSE(World().SphereCast({0, 0, 0}, 0.5f, {-1, 0, 0}, 20.0f, All, EQueryTriggers::Collide, hit));
}

TEST_F(PhysicsQueryTest, SphereCastRespectsTheLayerMaskAndTriggerChoice) {
    RaycastHit hit;
    uint32_t farOnly = 1u << FarLayer;
    ASSERT_TRUE(World().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20.0f, farOnly, EQueryTriggers::Collide, hit));
    EXPECT_EQ(hit.gameObject, far);
    EXPECT_NEAR(hit.distance, 5.0f, 1e-3f);

    near->GetComponent<BoxCollider>()->SetTrigger(true);
    ASSERT_TRUE(World().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20.0f, All, EQueryTriggers::Collide, hit));
    EXPECT_EQ(hit.gameObject, near);
    ASSERT_TRUE(World().SphereCast({0, 0, 0}, 0.5f, {1, 0, 0}, 20.0f, All, EQueryTriggers::Ignore, hit));
    EXPECT_EQ(hit.gameObject, far);
}

TEST_F(PhysicsQueryTest, SphereCastIgnoresCollidersItStartsIn) {
    RaycastHit hit;
    // Centre 0.3 from the near wall's face: the sphere overlaps it at the start.
    ASSERT_TRUE(World().SphereCast({2.2f, 0, 0}, 0.5f, {1, 0, 0}, 20.0f, All, EQueryTriggers::Collide, hit));
    EXPECT_EQ(hit.gameObject, far);
    EXPECT_NEAR(hit.distance, 5.0f - 2.2f, 1e-3f);

    // Per collider, also within one body: a cast that starts in one of a body's colliders still
    // hits the body's next collider along its way.
    SceneObject* cart = scene.CreateObject("Cart");
    cart->GetTransform()->SetPosition({0, 0, 10});  // face at x = 0.5
    cart->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    SceneObject* bumper = scene.CreateObject("Bumper", cart->GetTransform());
    bumper->GetTransform()->SetLocalPosition({3, 0, 0});  // face at x = 2.5
    bumper->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    cart->AddComponent<RigidBody>()->SetUseGravity(false);
    ASSERT_TRUE(World().SphereCast({0.3f, 0, 10}, 0.25f, {1, 0, 0}, 20.0f, All, EQueryTriggers::Collide, hit));
    EXPECT_EQ(hit.gameObject, bumper);
    EXPECT_NEAR(hit.distance, 2.5f - 0.25f - 0.3f, 1e-3f);
}

// Casts filter whole Bullet objects before any shape test: a body whose colliders sit on several
// layers passes when one of them is in the mask, and an ignored body (its colliders and its
// triggers) is never reported.
TEST_F(PhysicsQueryTest, QueriesFilterBodiesByAnyColliderLayerAndSkipTheIgnoredBody) {
    SceneObject* cart = scene.CreateObject("Cart");  // layer 0, face at x = 0.5
    cart->GetTransform()->SetPosition({1, 0, 0});
    cart->AddComponent<BoxCollider>()->SetSize({1, 4, 4});
    SceneObject* bumper = scene.CreateObject("Bumper", cart->GetTransform());
    bumper->SetLayer(FarLayer);
    bumper->GetTransform()->SetLocalPosition({0, 0, 3});
    bumper->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
    SceneObject* sensor = scene.CreateObject("Sensor", cart->GetTransform());
    sensor->GetTransform()->SetLocalPosition({0, 0, -3});
    auto* trigger = sensor->AddComponent<BoxCollider>();
    trigger->SetSize({1, 1, 1});
    trigger->SetTrigger(true);
    RigidBody* body = cart->AddComponent<RigidBody>();
    body->SetUseGravity(false);
    const uint32_t farOnly = 1u << FarLayer;

    struct Case {
        const char* name;
        float z;
        uint32_t mask;
        const RigidBody* ignore;
        const SceneObject* expected;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {"child collider in the mask", 3, farOnly, nullptr, bumper, 5.5f},
        {"body part outside the mask", 0, farOnly, nullptr, far, 10.5f},
        {"body in front", 0, All, nullptr, cart, 5.5f},
        {"ignored body in front", 0, All, body, near, 7.5f},
        {"ignored body's other collider", 3, All, body, nullptr, 0},
        {"body's trigger", -3, All, nullptr, sensor, 5.5f},
        {"ignored body's trigger", -3, All, body, nullptr, 0},
    };
    for (const Case& c : cases) {
        for (bool sphere : {false, true}) {
            RaycastHit hit;
            const Vector3 from{-5, 0, c.z};
            bool found = sphere ? World().SphereCast(from, 0.25f, {1, 0, 0}, 20.0f, c.mask, EQueryTriggers::Collide, hit, c.ignore)
                                : World().Raycast(from, {1, 0, 0}, 20.0f, c.mask, EQueryTriggers::Collide, hit, c.ignore);
            const float travel = c.distance - (sphere ? 0.25f : 0.0f);
            ASSERT_EQ(found, c.expected != nullptr) << c.name << (sphere ? " (sphere)" : " (ray)");
            if (!found) continue;
            EXPECT_EQ(hit.gameObject, c.expected) << c.name << (sphere ? " (sphere)" : " (ray)");
            EXPECT_NEAR(hit.distance, travel, 1e-3f) << c.name << (sphere ? " (sphere)" : " (ray)");
        }
    }

    // A prediction starts inside its own ball: ignoring it, the sweep starts clean.
    RaycastHit hit;
    ASSERT_TRUE(World().SphereCast({1, 0, 0}, 0.3f, {1, 0, 0}, 20.0f, All, EQueryTriggers::Collide, hit, body));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_NEAR(hit.distance, 1.2f, 1e-3f);
    EXPECT_EQ(World().OverlapSphere({1, 0, 0}, 0.2f).size(), 1u);
    EXPECT_TRUE(World().OverlapSphere({1, 0, 0}, 0.2f, All, EQueryTriggers::Collide, body).empty());
}

TEST_F(PhysicsQueryTest, QueriesSeeBodiesAndMovedStatics) {
    SceneObject* ball = MakeBall("Ball", {1, 0, 0});
    Body(ball)->SetUseGravity(false);
    RaycastHit hit;
    ASSERT_TRUE(World().Raycast({-5, 0, 0}, {1, 0, 0}, 20.0f, All, EQueryTriggers::Collide, hit));
    EXPECT_EQ(hit.gameObject, ball);
    EXPECT_EQ(hit.rigidbody, Body(ball));
    EXPECT_NEAR(hit.distance, 5.5f, 1e-3f);

    // A body moved by physics and a wall moved by game code are found where they are now.
    Body(ball)->SetVelocity({0, 0, 10});
    RunSeconds(0.5);
    near->GetTransform()->SetPosition({3, 0, 10});
    ASSERT_TRUE(World().Raycast({-5, 0, ball->GetTransform()->Position().z}, {1, 0, 0}, 20.0f, All, EQueryTriggers::Collide, hit));
    EXPECT_EQ(hit.gameObject, ball);
    ASSERT_TRUE(World().Raycast({0, 0, 10}, {1, 0, 0}, 20.0f, All, EQueryTriggers::Collide, hit));
    EXPECT_EQ(hit.gameObject, near);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    std::vector<Collider*> inside = World().OverlapSphere({6, 0, 0}, 1.0f);
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0], far->GetComponent<BoxCollider>());
    EXPECT_TRUE(World().OverlapSphere({6, 0, 0}, 1.0f, 1u << 0).empty());
}

// The query epoch stands while nothing a query sees changes (steps of a sleeping or static world,
// game code touching what no query reads) and moves with every change that could change an answer.
TEST_F(PhysicsQueryTest, QueryEpochMovesWithEveryChangeAQueryCouldSee) {
    SceneObject* ball = MakeBall("Ball", {0, 0, 6});
    Body(ball)->SetUseGravity(false);
    RunSeconds(1.0);  // the ball falls asleep
    ASSERT_TRUE(Body(ball)->IsSleeping());
    const uint64_t still = World().QueryEpoch();
    RunSeconds(0.5);
    near->SetTag("Renamed");
    EXPECT_EQ(World().QueryEpoch(), still) << "a sleeping, static world";

    struct Case {
        const char* change;
        std::function<void()> apply;
    };
    const Case cases[] = {
        {"a wall moved a little", [&] { near->GetTransform()->SetPosition({3, 0.1f, 0}); }},
        {"a wall teleported", [&] { far->GetTransform()->SetPosition({6, 0, 30}); }},
        {"a layer changed", [&] { near->SetLayer(FarLayer); }},
        {"a collider disabled", [&] { near->GetComponent<BoxCollider>()->SetEnabled(false); }},
        {"a collider enabled", [&] { near->GetComponent<BoxCollider>()->SetEnabled(true); }},
        {"a shape resized", [&] { far->GetComponent<BoxCollider>()->SetSize({2, 4, 4}); }},
        {"a trigger switched", [&] { far->GetComponent<BoxCollider>()->SetTrigger(true); }},
        {"a collider added", [&] { MakeBox("New", {0, 0, -6}, {1, 1, 1}); }},
        {"a body woken and stepped", [&] {
             Body(ball)->SetVelocity({0, 0, 1});
             World().Step(0.02f);
         }},
    };
    uint64_t before = World().QueryEpoch();
    for (const Case& c : cases) {
        c.apply();
        const uint64_t after = World().QueryEpoch();
        EXPECT_NE(after, before) << c.change;
        before = after;
    }
}

// The physics sync skips colliders whose transform chain did not change; every kind of change of
// a static box's chain (its own transform, an ancestor's, the hierarchy, its centre) must still
// move it for the next query.
TEST_F(PhysicsQueryTest, EveryChangeOfAColliderChainMovesItForTheNextQuery) {
    near->SetActive(false);
    far->SetActive(false);
    SceneObject* grand = scene.CreateObject("Grand");
    SceneObject* parent = scene.CreateObject("Parent", grand->GetTransform());
    SceneObject* box = MakeBox("Box", {0, 0, 0}, {1, 1, 1});
    box->GetTransform()->SetParent(parent->GetTransform(), false);
    SceneObject* elsewhere = scene.CreateObject("Elsewhere");
    elsewhere->GetTransform()->SetPosition({0, 0, 4});
    auto* collider = box->GetComponent<BoxCollider>();
    // Where a ray along +x at z finds the box's near face (nullopt: no hit).
    auto faceAt = [&](float z) -> std::optional<float> {
        RaycastHit hit;
        if (!World().Raycast({-10, 0, z}, {1, 0, 0}, 40.0f, All, EQueryTriggers::Collide, hit)) return std::nullopt;
        return hit.point.x;
    };
    struct Case {
        const char* what;
        std::function<void()> change;
        float z, face;
    } cases[] = {
        {"own local position", [&] { box->GetTransform()->SetLocalPosition({1, 0, 0}); }, 0, 0.5f},
        {"parent position", [&] { parent->GetTransform()->SetLocalPosition({1, 0, 0}); }, 0, 1.5f},
        {"grandparent position", [&] { grand->GetTransform()->SetPosition({0, 0, 2}); }, 2, 1.5f},
        {"grandparent rotation", [&] { grand->GetTransform()->SetLocalEulerAngles({0, 180, 0}); }, 2, -2.5f},
        {"parent scale", [&] { parent->GetTransform()->SetLocalScale({2, 2, 2}); }, 2, -4.0f},
        {"centre", [&] { collider->SetCenter({0.5f, 0, 0}); }, 2, -5.0f},
        {"reparented, local pose kept", [&] { box->GetTransform()->SetParent(elsewhere->GetTransform(), false); }, 4, 1.0f},
        {"new parent moved", [&] { elsewhere->GetTransform()->Translate({3, 0, 0}); }, 4, 4.0f},
    };
    ASSERT_EQ(faceAt(0), -0.5f);
    for (auto& c : cases) {
        c.change();
        auto face = faceAt(c.z);
        ASSERT_TRUE(face) << c.what;
        EXPECT_NEAR(*face, c.face, 1e-3f) << c.what;
        RunSeconds(0.05);  // and after steps, which sync as well
        face = faceAt(c.z);
        ASSERT_TRUE(face) << c.what;
        EXPECT_NEAR(*face, c.face, 1e-3f) << c.what;
    }
}

// A sphere cast leaves out the colliders its start sphere overlaps, and only those, whatever the
// shape, its placement or its body: along random rays out of each shape the start is moved to
// where the whole-world contact query stops seeing it, then stepped across that border (0.002 to
// 0.05 units, inside and outside the slack of the cast's own first check), and cast back at the
// shape's centre. A start the contact query finds inside must miss the shape, any other must hit it.
TEST_F(PhysicsTest, SphereCastLeavesOutExactlyTheCollidersItStartsIn) {
    constexpr float R = 0.25f;
    struct Shape {
        const char* name;
        std::function<Collider*(SceneObject*)> make;
        Quaternion rotation;
        bool inBody;
    };
    const Shape shapes[] = {
        {"turned box", [](SceneObject* o) { auto* c = o->AddComponent<BoxCollider>(); c->SetSize({2, 1, 0.6f}); return c; },
         Quaternion::Euler(20, 35, 10), false},
        {"sphere off centre", [](SceneObject* o) {
             auto* c = o->AddComponent<SphereCollider>();
             c->SetRadius(0.7f);
             c->SetCenter({0.3f, 0, 0});
             return c;
         }, Quaternion::Identity(), false},
        {"lying capsule", [](SceneObject* o) {
             auto* c = o->AddComponent<CapsuleCollider>();
             c->SetRadius(0.4f);
             c->SetHeight(2.0f);
             return c;
         }, Quaternion::Euler(0, 0, 90), false},
        {"cylinder", [](SceneObject* o) {
             auto* c = o->AddComponent<CylinderCollider>();
             c->SetRadius(0.6f);
             c->SetHeight(1.0f);
             return c;
         }, Quaternion::Euler(0, 40, 0), false},
        {"convex hull", [](SceneObject* o) {
             auto* c = o->AddComponent<ConvexHullCollider>();
             c->SetPoints({{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}, {0, 1.2f, 0}});
             return c;
         }, Quaternion::Euler(0, 15, 0), false},
        {"body's scaled child box", [](SceneObject* o) {
             o->GetTransform()->SetLocalScale({1.5f, 1, 0.5f});
             auto* c = o->AddComponent<BoxCollider>();
             c->SetSize({1, 1, 1});
             return c;
         }, Quaternion::Euler(0, 25, 0), true},
    };
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    const float steps[] = {-0.05f, -0.012f, -0.008f, -0.002f, 0.002f, 0.008f, 0.012f, 0.05f};
    float z = 0.0f;
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        z += 10.0f;
        const Vector3 centre{0, 0, z};
        SceneObject* holder = scene.CreateObject("Holder");
        holder->GetTransform()->SetPosition(centre);
        SceneObject* o = holder;
        if (shape.inBody) {
            holder->AddComponent<RigidBody>()->SetUseGravity(false);
            o = scene.CreateObject("Part", holder->GetTransform());
            o->GetTransform()->SetLocalPosition({0.2f, 0, 0});
        }
        o->GetTransform()->SetRotation(shape.rotation);
        Collider* collider = shape.make(o);
        const Vector3 aim = collider->AttachedRigidBody() ? o->GetTransform()->Position() : centre;
        auto inside = [&](Vector3 p) {
            for (Collider* c : World().OverlapSphere(p, R))
                if (c == collider) return true;
            return false;
        };
        for (int ray = 0; ray < 24; ++ray) {
            Vector3 u{unit(rng), unit(rng), unit(rng)};
            if (u.SqrMagnitude() < 1e-3f) continue;
            u = u.Normalized();
            // The border along u, by halving: the contact query sees the start sphere at lo, not at hi.
            float lo = 0.0f, hi = 4.0f;
            ASSERT_TRUE(inside(aim)) << "ray " << ray;
            ASSERT_FALSE(inside(aim + u * hi)) << "ray " << ray;
            for (int i = 0; i < 30; ++i) (inside(aim + u * (0.5f * (lo + hi))) ? lo : hi) = 0.5f * (lo + hi);
            for (float step : steps) {
                const Vector3 from = aim + u * (hi + step);
                const bool in = inside(from);
                RaycastHit hit;
                const bool found = World().SphereCast(from, R, -u, 10.0f, All, EQueryTriggers::Collide, hit);
                EXPECT_EQ(found, !in) << "ray " << ray << " step " << step;
                if (found) {
                    EXPECT_EQ(hit.collider, collider) << "ray " << ray << " step " << step;
                }
            }
        }
    }
}

}  // namespace
}  // namespace engine::test
