#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "objects/Accelerator.h"
#include "objects/AcceleratorLook.h"
#include "objects/BombLook.h"
#include "objects/BounceWall.h"
#include "objects/GateLook.h"
#include "objects/ObjectsFixture.h"
#include "objects/TransGate.h"
#include "objects/WallFlex.h"
#include "objects/Whirlpool.h"
#include "objects/WhirlpoolLook.h"
#include "platform/physics/BoxCollider.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"

using engine::Vector3;
using GameLogic::GateLook;
using GameLogic::TransGate;

namespace {

class PropLooks : public ObjectsFixture {
protected:
    // Pieces written as a level file writes them: {"name", "prefab", "position", "rotation",
    // "scale", "components"} under one root below the level root.
    engine::SceneObject* Build(nlohmann::json children) {
        nlohmann::json doc = {{"format", 1}, {"root", {{"name", "Pieces"}, {"children", std::move(children)}}}};
        auto* root = engine::Prefab::Instantiate(engine::Prefab::FromJson("pieces", doc), game.scene,
                                                 lm->LevelRoot()->GetTransform());
        EXPECT_NE(root, nullptr);
        return root;
    }
    template <class T>
    T* Find(engine::SceneObject* root, const char* path) {
        auto* t = root->GetTransform()->Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->GetGameObject()->GetComponentInChildren<T>(true) : nullptr;
    }
    static nlohmann::json Gate(const std::string& name, Vector3 p, Vector3 dir, const std::string& pair) {
        nlohmann::json gate = {{"type", "TransGate"}, {"Direction", {dir.x, dir.y, dir.z}}};
        if (!pair.empty()) gate["RelativeGate"] = pair;
        return {{"name", name}, {"prefab", "Prefabs/Props/TransGate"}, {"position", {p.x, p.y, p.z}}, {"components", {gate}}};
    }
    // The horizontal world radius of a flat ring renderer's outer edge.
    static float WorldRadius(engine::Transform* ring) {
        auto* mr = ring->GetGameObject()->GetComponent<engine::MeshRenderer>();
        float local = 0.0f;
        for (Vector3 v : mr->GetMesh()->Vertices()) local = std::max(local, std::hypot(v.x, v.z));
        return local * ring->LossyScale().x;
    }
};

}  // namespace

// The danger ring's edge lies at the blast's reach in world units, whatever scale the level gives
// the bomb, centred on it and just over the table; it pulses over time.
TEST_F(PropLooks, BombRingShowsTheBlastRadiusAtAnyScale) {
    struct Case {
        float scale, radius;
    };
    int i = 0;
    for (Case c : {Case{1.0f, 1.5f}, Case{2.0f, 1.5f}, Case{0.5f, 3.0f}, Case{1.0f, 0.8f}}) {
        SCOPED_TRACE(testing::Message() << "scale " << c.scale << " radius " << c.radius);
        Vector3 at{10.0f * static_cast<float>(++i), Table, 20};
        auto* root = Build({{{"name", "Bomb"},
                             {"prefab", "Prefabs/Props/Bomb"},
                             {"position", {at.x, at.y, at.z}},
                             {"scale", {c.scale, c.scale, c.scale}},
                             {"components", {{{"type", "Bomb"}, {"Radius", c.radius}}}}}});
        auto* look = Find<GameLogic::BombLook>(root, "Bomb");
        ASSERT_NE(look, nullptr);
        ASSERT_NE(look->Ring(), nullptr);
        EXPECT_FLOAT_EQ(look->RingRadius(), c.radius);
        EXPECT_NEAR(WorldRadius(look->Ring()), c.radius, 1e-3f);
        Vector3 centre = look->Ring()->Position();
        EXPECT_NEAR(centre.x, at.x, 1e-4f);
        EXPECT_NEAR(centre.z, at.z, 1e-4f);
        EXPECT_NEAR(centre.y, Table + GameLogic::BombLook::TableLift, 0.01f);
    }
    auto* look = Find<GameLogic::BombLook>(lm->LevelRoot(), "Pieces");
    float low = 1.0f, high = 0.0f;
    RunUntil([&] { low = std::min(low, look->Pulse()), high = std::max(high, look->Pulse()); return false; }, 1.0f);
    EXPECT_GT(high - low, 0.8f) << "the ring pulses";
}

// Both gates of a pair show the pair's colour, each pair of a level its own; an unpaired gate is
// grey and marks no exit. Each pair draws one line; each exit marker points along its gate's
// direction.
TEST_F(PropLooks, GatePairsShareAColourDistinctFromOtherPairs) {
    auto* root = Build({Gate("A1", {10, Table, 0}, {0, 0, 1}, "A2"), Gate("B1", {14, Table, 0}, {1, 0, 0}, "B2"),
                        Gate("A2", {10, Table, 8}, {0, 0, -1}, "A1"), Gate("C1", {18, Table, 0}, {0, 0, 1}, "C2"),
                        Gate("B2", {14, Table, 8}, {-1, 0, 1}, "B1"), Gate("C2", {18, Table, 8}, {0, 0, 1}, "C1"),
                        Gate("Lone", {22, Table, 4}, {0, 0, 1}, "")});
    game.Frame();  // the looks colour themselves when they start
    auto look = [&](const char* name) { return Find<GateLook>(root, name); };
    struct Pair {
        const char *a, *b;
    };
    std::set<uint32_t> colours;
    int links = 0;
    for (Pair p : {Pair{"A1", "A2"}, Pair{"B1", "B2"}, Pair{"C1", "C2"}}) {
        SCOPED_TRACE(p.a);
        GateLook *a = look(p.a), *b = look(p.b);
        ASSERT_TRUE(a && b);
        EXPECT_GE(a->PairIndex(), 0);
        EXPECT_EQ(a->PairIndex(), b->PairIndex());
        EXPECT_EQ(a->PairColor(), b->PairColor());
        auto* ring = root->GetTransform()->Find(std::string(p.a) + "/Ring")->GetGameObject()->GetComponent<engine::MeshRenderer>();
        EXPECT_EQ(ring->Material()->GetColor(), a->PairColor()) << "the ring wears the pair's colour";
        auto c = a->PairColor();
        colours.insert(static_cast<uint32_t>(c.r * 255) << 16 | static_cast<uint32_t>(c.g * 255) << 8 | static_cast<uint32_t>(c.b * 255));
        links += (a->Link() != nullptr) + (b->Link() != nullptr);
        for (GateLook* g : {a, b}) {
            Vector3 d = g->GetGameObject()->GetComponentInParent<TransGate>()->Direction;
            d.y = 0;
            ASSERT_NE(g->ExitMarker(), nullptr);
            EXPECT_GT(Vector3::Dot(g->ExitMarker()->Forward(), d.Normalized()), 0.999f);
        }
    }
    EXPECT_EQ(colours.size(), 3u) << "three pairs, three colours";
    EXPECT_EQ(links, 3) << "one line per pair";
    EXPECT_EQ(look("A1")->PairIndex(), 0) << "pairs are numbered in the order of their first gate";
    EXPECT_EQ(look("B1")->PairIndex(), 1);
    // A gate a level scales up keeps its exit marker outside its bigger ring.
    auto scaled = Gate("Big1", {30, Table, 0}, {1, 0, 0}, "Big2");
    scaled["scale"] = {2, 1, 2};
    auto* big = Build({scaled, Gate("Big2", {30, Table, 9}, {0, 0, 1}, "Big1")});
    game.Frame();
    auto* bigLook = Find<GateLook>(big, "Big1");
    ASSERT_NE(bigLook->ExitMarker(), nullptr);
    float nearest = 1e9f;
    auto* marker = bigLook->ExitMarker();
    for (size_t i = 0; i < marker->ChildCount(); ++i)
        for (Vector3 v : marker->GetChild(i)->GetGameObject()->GetComponent<engine::MeshRenderer>()->GetMesh()->Vertices())
            nearest = std::min(nearest, v.z * marker->LossyScale().z);  // world units
    float ring = 0.6f * 1.5f * 2.0f;  // the torus' outer radius x the ring's scale x the gate's
    EXPECT_GT(nearest, ring);

    GateLook* lone = look("Lone");
    EXPECT_EQ(lone->PairIndex(), -1);
    EXPECT_EQ(lone->ExitMarker(), nullptr);
    EXPECT_EQ(lone->Link(), nullptr);
}

// A teleport flashes the gate the ball went into and the one it came out of.
TEST_F(PropLooks, ATeleportFlashesBothGates) {
    auto* root = Build({Gate("In", {10, Table, 0}, {0, 0, 1}, "Out"), Gate("Out", {20, Table, 10}, {1, 0, 0}, "In")});
    game.Frame();
    GateLook *in = Find<GateLook>(root, "In"), *out = Find<GateLook>(root, "Out");
    EXPECT_EQ(in->Flash(), 0.0f);
    Ball({10, 0, -3}, {0, 0, 10});
    ASSERT_TRUE(RunUntil([&] { return out->Flash() > 0.0f; }, 1.0f));
    EXPECT_GT(in->Flash(), 0.0f);
    game.Seconds(GateLook::FlashSeconds + 0.1f);
    EXPECT_EQ(in->Flash(), 0.0f);
}

// A ball hitting a bounce wall makes its mesh give and wobble; it comes back exactly to rest, and
// the collider and the bounce are those of the wall without the look.
TEST_F(PropLooks, BounceWallFlexesOnARealHitAndComesToRest) {
    auto* root = Build({{{"name", "Wall"},
                         {"prefab", "Prefabs/Props/BounceWall"},
                         {"position", {20, Table, 20}},
                         {"scale", {1, 1, 6}}}});
    auto* wall = root->GetTransform()->Find("Wall")->GetGameObject();
    auto* flex = wall->GetComponent<GameLogic::WallFlex>();
    ASSERT_NE(flex, nullptr);
    auto* body = wall->GetTransform()->Find("Body")->GetGameObject()->GetComponent<engine::MeshRenderer>();
    const std::vector<Vector3> rest = body->GetMesh()->Vertices();
    auto* box = wall->GetComponent<engine::BoxCollider>();
    const Vector3 size = box->Size(), centre = box->Center();
    // Both parts' rest shapes, and their scale along the axis the ball will hit.
    struct Part {
        const engine::Mesh* mesh;
        std::vector<Vector3> rest;
        float scaleX;
    };
    std::vector<Part> parts;
    for (size_t i = 0; i < wall->GetTransform()->ChildCount(); ++i) {
        engine::Transform* child = wall->GetTransform()->GetChild(i);
        const engine::Mesh* m = child->GetGameObject()->GetComponent<engine::MeshRenderer>()->GetMesh().get();
        parts.push_back({m, m->Vertices(), child->LossyScale().x});
    }
    ASSERT_EQ(parts.size(), 2u);

    game.Seconds(0.3f);
    EXPECT_FALSE(flex->Flexing()) << "nothing has hit it yet";
    auto* ball = Ball({16, 0, 21}, {9, 0, 0});
    float most = 0.0f;
    ASSERT_TRUE(RunUntil([&] { return flex->Flexing(); }, 2.0f));
    EXPECT_GT(ball->Position().x, 18.0f) << "it starts when the ball reaches the wall";
    // The displacement shown is the one the wall's meshes hold when read (in world units along
    // the hit axis), frame by frame through the wobble.
    int frames = 0;
    RunUntil([&] {
        most = std::max(most, flex->Displacement());
        float held = 0.0f;
        for (const Part& p : parts)
            for (size_t i = 0; i < p.rest.size(); ++i)
                held = std::max(held, std::fabs(p.mesh->Vertices()[i].x - p.rest[i].x) * p.scaleX);
        EXPECT_NEAR(held, flex->Displacement(), 1e-5f) << "frame " << frames;
        ++frames;
        return !flex->Flexing();
    }, 2.0f);
    EXPECT_GT(frames, 20);
    EXPECT_GT(most, 0.05f) << "the wall visibly gives";
    EXPECT_LE(most, GameLogic::WallFlex::MaxDent + 1e-4f);
    EXPECT_FALSE(flex->Flexing());
    EXPECT_EQ(flex->Displacement(), 0.0f);
    EXPECT_EQ(body->GetMesh()->Vertices(), rest) << "back exactly at rest";
    EXPECT_EQ(box->Size(), size);
    EXPECT_EQ(box->Center(), centre);
    EXPECT_EQ(wall->GetTransform()->LocalScale(), (Vector3{1, 1, 6}));
    EXPECT_LT(ball->Velocity().x, -9.0f) << "and the ball was still boosted";

    // Something that is not a ball does not flex it.
    auto* t = Target(18.0f, 20.0f, true);
    game.Seconds(0.6f);
    t->Rigidbody->SetVelocity({6, 0, 0});
    game.Seconds(0.5f);
    EXPECT_FALSE(flex->Flexing());
}

// The chevrons run across the pad along the world force, whatever the pad's rotation, faster while
// a ball is being pushed, and stand while the game is paused.
TEST_F(PropLooks, AcceleratorChevronsRunAlongTheForce) {
    struct Case {
        float yaw;
        Vector3 force;
    };
    int i = 0;
    for (Case c : {Case{0, {0, 0, 30}}, Case{90, {0, 0, 30}}, Case{0, {-30, 0, 0}}, Case{30, {20, 0, -20}}}) {
        SCOPED_TRACE(testing::Message() << "yaw " << c.yaw);
        float x = 10.0f * static_cast<float>(++i);
        auto* root = Build({{{"name", "Pad"},
                             {"prefab", "Prefabs/Props/Accelerator"},
                             {"position", {x, Table, -20}},
                             {"rotation", {0, c.yaw, 0}},
                             {"components", {{{"type", "Accelerator"}, {"Force", {c.force.x, c.force.y, c.force.z}}}}}}});
        auto* look = Find<GameLogic::AcceleratorLook>(root, "Pad");
        ASSERT_NE(look, nullptr);
        ASSERT_GE(look->ChevronCount(), 2u);
        auto* chevron = look->GetTransform()->GetChild(0);
        // Over a few frames, away from the wrap at the front edge.
        Vector3 start = chevron->Position();
        float offset = look->ChevronOffset(0);
        game.Frames(3);
        if (look->ChevronOffset(0) < offset) {
            start = chevron->Position();
            game.Frames(3);
        }
        Vector3 moved = chevron->Position() - start;
        Vector3 dir = c.force.Normalized();
        EXPECT_GT(Vector3::Dot(moved, dir), 0.02f);
        EXPECT_NEAR((moved - dir * Vector3::Dot(moved, dir)).Magnitude(), 0.0f, 1e-3f) << "straight along the force";
    }
    // Paused: nothing moves.
    auto* look = Find<GameLogic::AcceleratorLook>(lm->LevelRoot(), "Pieces");
    float before = look->ChevronOffset(0);
    game.scene.SetPaused(true);
    game.Frames(5);
    EXPECT_EQ(look->ChevronOffset(0), before);
    game.scene.SetPaused(false);
}

// A whirlpool turns its spiral, faster while it swallows a ball, back to its idle rate after.
TEST_F(PropLooks, WhirlpoolSpinsFasterWhileSwallowing) {
    auto* pool = Spawn("Whirlpool", {10, Table, 0});
    auto* look = pool->GetComponentInChildren<GameLogic::WhirlpoolLook>();
    ASSERT_NE(look, nullptr);
    game.Seconds(0.3f);
    EXPECT_NEAR(look->DegreesPerSecond(), GameLogic::WhirlpoolLook::IdleDegreesPerSecond, 1.0f);
    auto q0 = look->Spiral()->LocalRotation();
    game.Frame();
    EXPECT_NE(look->Spiral()->LocalRotation(), q0) << "it turns";
    Ball({10, 0, -3}, {0, 0, 6});
    float top = 0.0f;
    RunUntil([&] { top = std::max(top, look->DegreesPerSecond()); return false; }, 1.2f);
    EXPECT_GT(top, 2.0f * GameLogic::WhirlpoolLook::IdleDegreesPerSecond);
    game.Seconds(1.5f);
    EXPECT_NEAR(look->DegreesPerSecond(), GameLogic::WhirlpoolLook::IdleDegreesPerSecond, 5.0f);
}
