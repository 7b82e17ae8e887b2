#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Scene.h"

namespace engine::test {

// Records every physics callback it receives, in order.
class PhysicsRecorder : public Component {
public:
    std::vector<std::string> log;
    std::vector<Collision> enters, exits;
    std::vector<Collider*> triggerEnters, triggerStays, triggerExits;

    void OnCollisionEnter(const Collision& c) override {
        enters.push_back(c);
        log.push_back("enter");
    }
    void OnCollisionExit(const Collision& c) override {
        exits.push_back(c);
        log.push_back("exit");
    }
    void OnTriggerEnter(Collider* other) override {
        triggerEnters.push_back(other);
        log.push_back("tenter");
    }
    void OnTriggerStay(Collider* other) override {
        triggerStays.push_back(other);
        log.push_back("tstay");
    }
    void OnTriggerExit(Collider* other) override {
        triggerExits.push_back(other);
        log.push_back("texit");
    }
};

// A scene with helpers to build bodies and run game time at 60 frames per second.
class PhysicsTest : public ::testing::Test {
protected:
    void TearDown() override { Layers::Reset(); }

    PhysicsWorld& World() { return scene.Physics(); }

    // Runs whole frames of 1/60 s (each with its due fixed steps of 0.02 s).
    void RunSeconds(double seconds) {
        int frames = static_cast<int>(seconds * 60.0 + 0.5);
        for (int i = 0; i < frames; ++i) {
            scene.Step(1.0 / 60.0);
            scene.EndFrame();
        }
    }

    // A static box, `size` full extents, centred at `position`.
    SceneObject* MakeBox(const std::string& name, Vector3 position, Vector3 size, float bounciness = 0.0f) {
        SceneObject* o = scene.CreateObject(name);
        o->GetTransform()->SetPosition(position);
        auto* box = o->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetMaterial({bounciness, 0.6f, 0.0f});
        return o;
    }

    // The floor: a static 20 x 1 x 20 box whose top face is at y = 0.
    SceneObject* MakeFloor(float bounciness = 0.0f) { return MakeBox("Floor", {0, -0.5f, 0}, {20, 1, 20}, bounciness); }

    // A dynamic sphere of radius 0.5 and mass 1.
    SceneObject* MakeBall(const std::string& name, Vector3 position, float bounciness = 0.0f) {
        SceneObject* o = scene.CreateObject(name);
        o->GetTransform()->SetPosition(position);
        auto* s = o->AddComponent<SphereCollider>();
        s->SetMaterial({bounciness, 0.6f, 0.0f});
        o->AddComponent<RigidBody>();
        return o;
    }

    static RigidBody* Body(SceneObject* o) { return o->GetComponent<RigidBody>(); }

    Scene scene;
};

}  // namespace engine::test
