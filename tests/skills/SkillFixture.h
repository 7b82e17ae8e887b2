#pragma once
#include <cstdint>

#include "ball/ClonePlayer.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/pool/GameObjPool.h"
#include "platform/scene/Layers.h"
#include "skills/SkillManager.h"
#include "support/GameFixture.h"

// The game fixture with the skill manager brought up as start-up does (after the level manager)
// and a level playing. `spawnCount` replaces GameParams.SkillSpawnBallCount for this game.
class SkillFixture {
public:
    explicit SkillFixture(int spawnCount = 3, std::unique_ptr<engine::KeyValueStore> store = nullptr)
        : game(std::move(store)) {
        ConfigManger::Instance().GameParam()->SkillSpawnBallCount = spawnCount;
        game.levelManager->Initialize();
        skills = GameLogic::SkillManager::Instance();
        skills->Initialize();
        GameLogic::Game::Instance()->FirstLoadGame();
    }

    void Play() {
        game.levelManager->StartLevel(-2.0f);
        game.Frame();
    }

    // A drag from above the ball pulled back by `pull` along -z (the shot goes along +z), released
    // `moveFrames` + 1 frames from now. Returns the frame of the release.
    uint64_t Shoot(float pull = 2.0f, int moveFrames = 3) {
        engine::Vector3 from = game.player->GetTransform()->Position();
        from.y += GameLogic::ControllBall::AimPlaneHeight;
        uint64_t frame = game.scene.Clock().FrameCount() + 1;
        game.input.AddDrag(frame, game.ScreenOf(from), game.ScreenOf(from + engine::Vector3{0, 0, -pull}), moveFrames);
        return frame + static_cast<uint64_t>(moveFrames) + 1;
    }
    void RunToFrame(uint64_t frame) {
        while (game.scene.Clock().FrameCount() < frame) game.Frame();
    }
    bool BallInSkill() const {
        return game.body->IsKinematic() || game.player->Layer() == engine::Layers::NameToLayer("InSkill");
    }

    GameFixture game;
    GameLogic::SkillManager* skills = nullptr;
};
