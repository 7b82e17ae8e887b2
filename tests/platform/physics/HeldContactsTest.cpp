// The touching pairs of objects that stayed asleep or static through a step are held without
// reading their manifolds. The pairs and every event must be exactly those of reading every
// manifold: one scripted table is played both ways and the callback logs compared entry by entry.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace engine::test {
namespace {

std::string Exact(Vector3 v) {
    char buf[96];
    std::snprintf(buf, sizeof buf, "(%a %a %a)", v.x, v.y, v.z);
    return buf;
}

// Writes every callback of its object into one log shared by the whole scene, bit for bit.
class EventLog : public Component {
public:
    std::vector<std::string>* out = nullptr;

    void OnCollisionEnter(const Collision& c) override { Write("enter", c); }
    void OnCollisionExit(const Collision& c) override { Write("exit", c); }
    void OnTriggerEnter(Collider* other) override { Write("tenter", other); }
    void OnTriggerStay(Collider* other) override { Write("tstay", other); }
    void OnTriggerExit(Collider* other) override { Write("texit", other); }

private:
    void Write(const char* what, const Collision& c) {
        std::string line = GetGameObject()->Name() + " " + what + " " + c.gameObject->Name() + " rv" +
                           Exact(c.relativeVelocity) + " ov" + Exact(c.otherVelocity);
        for (const ContactPoint& p : c.contacts) line += " p" + Exact(p.point) + Exact(p.normal);
        out->push_back(line);
    }
    void Write(const char* what, Collider* other) {
        out->push_back(GetGameObject()->Name() + " " + what + " " + other->GetGameObject()->Name());
    }
};

struct TableRun {
    std::vector<std::string> log;
    std::vector<size_t> pairCounts;  // touching pairs after each frame
    bool heldSomething = false;      // pairs touched while every body slept
};

// A table of boxes, a two-sphere body and a trigger, knocked about, put to sleep, teleported,
// re-layered, rebuilt and stripped while parts of it sleep.
TableRun PlayTable(bool readEveryManifold) {
    constexpr int Ghost = 12;
    Layers::SetCollides(Ghost, 0, false);
    TableRun run;
    Scene scene;
    scene.Physics().SetReadEveryManifold(readEveryManifold);
    auto logged = [&](SceneObject* o) {
        o->AddComponent<EventLog>()->out = &run.log;
        return o;
    };
    auto box = [&](const std::string& name, Vector3 at, Vector3 size, bool dynamic) {
        SceneObject* o = logged(scene.CreateObject(name));
        o->GetTransform()->SetPosition(at);
        o->AddComponent<BoxCollider>()->SetSize(size);
        if (dynamic) o->AddComponent<RigidBody>();
        return o;
    };
    box("Floor", {0, -0.5f, 0}, {30, 1, 30}, false);
    SceneObject* wall = box("Wall", {6, 1, 0}, {1, 2, 6}, false);
    std::vector<SceneObject*> boxes;
    for (int i = 0; i < 6; ++i) boxes.push_back(box("Box" + std::to_string(i), {-2.0f + 1.01f * i, 0.5f, 0}, {1, 1, 1}, true));
    SceneObject* stack = box("Stack", {-2.0f, 1.5f, 0}, {1, 1, 1}, true);  // on Box0
    SceneObject* bell = logged(scene.CreateObject("Bell"));
    bell->GetTransform()->SetPosition({0, 0.5f, 4});
    bell->AddComponent<RigidBody>();
    for (float x : {-0.6f, 0.6f}) {
        SceneObject* end = logged(scene.CreateObject(x < 0 ? "BellL" : "BellR", bell->GetTransform()));
        end->GetTransform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>();
    }
    SceneObject* zone = box("Zone", {0, 0.5f, -4}, {2, 1, 2}, false);
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    SceneObject* ball = logged(scene.CreateObject("Ball"));
    ball->GetTransform()->SetPosition({-8, 0.5f, -4});
    ball->AddComponent<SphereCollider>()->SetRadius(0.4f);
    ball->AddComponent<RigidBody>();

    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            scene.Step(1.0 / 60.0);
            scene.EndFrame();
            run.pairCounts.push_back(scene.Physics().TouchingPairCount());
            bool allAsleep = true;
            for (SceneObject* o : boxes)
                if (o->GetComponent<RigidBody>() && !o->GetComponent<RigidBody>()->IsSleeping()) allAsleep = false;
            if (allAsleep && scene.Physics().TouchingPairCount() > 0) run.heldSomething = true;
        }
    };
    auto body = [](SceneObject* o) { return o->GetComponent<RigidBody>(); };

    frames(150);  // everything settles and sleeps
    body(ball)->SetVelocity({9, 0, 0});  // through the trigger, into the wall's corner
    frames(90);
    body(ball)->SetVelocity({0, 0, 8});  // into the row
    frames(60);
    body(boxes[3])->Sleep();  // forced asleep while its neighbours may still move
    frames(120);
    wall->GetTransform()->SetPosition({-1, 1, 1.2f});  // a static teleported against sleeping boxes
    frames(60);
    boxes[4]->SetLayer(Ghost);  // falls through the floor, slept or not
    frames(60);
    scene.Physics().ResetSimulation();
    frames(30);
    body(bell)->SetVelocity({0, 0, -6});  // rolls into the row after the rebuild
    frames(120);
    scene.Destroy(stack);
    boxes[1]->SetActive(false);
    frames(60);
    body(ball)->SetVelocity({-7, 0, -7});
    frames(120);
    Layers::Reset();
    return run;
}

TEST(HeldContactsTest, HoldingQuietPairsGivesTheEventsOfReadingEveryManifold) {
    TableRun read = PlayTable(true);
    TableRun held = PlayTable(false);
    EXPECT_TRUE(held.heldSomething);  // the table did rest with pairs touching
    EXPECT_GT(read.log.size(), 40u);  // and saw plenty happen
    EXPECT_EQ(held.pairCounts, read.pairCounts);
    ASSERT_EQ(held.log.size(), read.log.size());
    for (size_t i = 0; i < read.log.size(); ++i) ASSERT_EQ(held.log[i], read.log[i]) << "event " << i;
}

// A drifting ball, slow enough to fall asleep, reaches a block: at one of these gaps it touches it
// in the very step it falls asleep, when the step's narrow phase ran for it although it ends the
// step asleep. Each gap is played both ways.
TEST(HeldContactsTest, ABodyFallingAsleepInTheStepItTouchesIsRead) {
    auto play = [](float gap, bool readEveryManifold) {
        Scene scene;
        scene.Physics().SetReadEveryManifold(readEveryManifold);
        scene.Physics().SetGravity(Vector3::Zero());
        std::vector<std::string> log;
        SceneObject* block = scene.CreateObject("Block");
        block->GetTransform()->SetPosition({0.5f + gap + 0.5f, 0, 0});
        block->AddComponent<BoxCollider>();
        block->AddComponent<EventLog>()->out = &log;
        SceneObject* ball = scene.CreateObject("Ball");
        ball->AddComponent<SphereCollider>();
        auto* body = ball->AddComponent<RigidBody>();
        body->SetSleepThreshold(1.0f);  // 0.5 v² at 1 unit/s: asleep after PhysicsWorld::SleepDelay
        body->SetVelocity({1, 0, 0});
        int enteredAsleep = 0;
        for (int i = 0; i < 60; ++i) {
            size_t before = log.size();
            scene.Step(0.02);
            scene.EndFrame();
            if (log.size() > before && body->IsSleeping()) ++enteredAsleep;
        }
        return std::pair{log, enteredAsleep};
    };
    int touchedFallingAsleep = 0;
    for (int i = 0; i <= 60; ++i) {
        float gap = 0.3f + 0.005f * static_cast<float>(i);
        SCOPED_TRACE(gap);
        auto [read, enteredAsleep] = play(gap, true);
        EXPECT_EQ(play(gap, false).first, read);
        touchedFallingAsleep += enteredAsleep;
    }
    EXPECT_GT(touchedFallingAsleep, 0);  // the case did come up
}

}  // namespace
}  // namespace engine::test
