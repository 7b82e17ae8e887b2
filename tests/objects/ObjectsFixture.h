#pragma once
#include <gtest/gtest.h>

#include <string>

#include "level/LevelDataMono.h"
#include "objects/Bomb.h"
#include "objects/LevelTarget.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/RigidBody.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "support/GameFixture.h"

// A game started on the fixture level 0-1 and playing, with the player's ball made physical and a
// large table (top at y = -0.5, where the pieces' bases stand). The fixture level's own three
// targets have no colliders and are never hit, so a test's hits never complete the level. Pieces
// come from the shipped building blocks (data/Prefabs/Props) under the level root.
class ObjectsFixture : public ::testing::Test {
protected:
    static constexpr float Table = -0.5f;

    void SetUp() override {
        game.player->SetLayer(engine::Layers::NameToLayer("Player"));
        // The game fixture's ball body, made to fall and roll like the real one.
        ballBody = game.body;
        ballBody->SetUseGravity(true);
        ballBody->SetDrag(0.1f);
        game.player->GetComponent<engine::SphereCollider>()->SetMaterial({0.6f, 0.2f, 0.02f});
        auto* floor = game.scene.CreateObject("Table");
        floor->SetLayer(engine::Layers::NameToLayer("StaticProp"));
        floor->SetTag("LevelFloor");
        auto* box = floor->AddComponent<engine::BoxCollider>();
        box->SetSize({120, 1, 120});
        box->SetCenter({0, Table - 0.5f, 0});
        box->SetMaterial({0.0f, 0.4f, 0.01f});
        game.StartUp();
        lm = game.levelManager;
        lm->OnNewBall += [this] { ++newBalls; };
        lm->OnTargetBeenHit += [this](int) { ++hitReports; };
        lm->StartLevel(-2.0f);  // playing at once, first ball readied
        ASSERT_EQ(lm->LevelState(), GameLogic::ELevelState::Playing);
    }

    GameLogic::Config::LevelDataMono* Mono() { return lm->LevelRoot()->GetComponent<GameLogic::Config::LevelDataMono>(); }

    // A building block at world `pos` under the level root; bombs join the level's bomb list as the
    // level content would have found them.
    engine::SceneObject* Spawn(const std::string& prefab, engine::Vector3 pos) {
        auto asset = engine::Prefab::Load("Prefabs/Props/" + prefab);
        EXPECT_NE(asset, nullptr) << prefab;
        auto* obj = engine::Prefab::Instantiate(asset, game.scene, lm->LevelRoot()->GetTransform());
        EXPECT_NE(obj, nullptr) << prefab;
        obj->GetTransform()->SetPosition(pos);
        if (auto* b = obj->GetComponent<GameLogic::Bomb>()) Mono()->LevelBombs.emplace_back(b);
        return obj;
    }
    // A woken target standing on the table at (x, z).
    GameLogic::LevelTarget* Target(float x, float z, bool movable = false) {
        auto* t = Spawn(movable ? "TargetMovable" : "Target", {x, Table, z})->GetComponent<GameLogic::LevelTarget>();
        t->WakeUp();
        return t;
    }
    // A clone-like ball (tag "Player", no ControlPlayer) resting on the table, moving at `v`.
    engine::RigidBody* Ball(engine::Vector3 pos, engine::Vector3 v = {}) {
        auto* b = game.scene.CreateObject("Clone");
        b->SetTag("Player");
        b->SetLayer(engine::Layers::NameToLayer("Player"));
        b->GetTransform()->SetPosition(pos);
        auto* rb = b->AddComponent<engine::RigidBody>();
        rb->SetDrag(0.1f);
        b->AddComponent<engine::SphereCollider>()->SetMaterial({0.6f, 0.2f, 0.02f});
        rb->SetVelocity(v);
        return rb;
    }

    // Frames of 1/60 s until `pred` holds or `seconds` have passed; true if it held.
    template <class Pred>
    bool RunUntil(Pred pred, float seconds) {
        int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            game.Frame();
            if (pred()) return true;
        }
        return false;
    }
    float Now() const { return game.scene.Clock().Time(); }

    GameFixture game;
    GameLogic::LevelManager* lm = nullptr;
    engine::RigidBody* ballBody = nullptr;
    int newBalls = 0;
    int hitReports = 0;
};
