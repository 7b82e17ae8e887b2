#pragma once
#include <memory>
#include <optional>

#include "game/ShotDriver.h"
#include "level/LevelID.h"

namespace engine {
class Scene;
class HeadlessRunner;
class KeyValueStore;
}  // namespace engine

namespace GameLogic {
class LevelManager;
}

namespace carom {

// One headless run of the game from data, for the level tools and tests: the real scene, start-up
// and input path, an in-memory store, a fixed seed. With `level` the game starts on that source
// level (test mode). Start() runs start-up and starts the game as the menu's tap would.
// The game's services are process-wide singletons bound to the active scene: keep one session
// alive at a time. Sessions come one after another, so what they load (documents, textures,
// meshes) is kept for the next (engine::Resources::SetKeepLoaded), and the in-memory store of
// one, emptied, is the next one's (each starts on an empty store).
class GameSession {
public:
    struct Options {
        std::optional<GameLogic::LevelID> level;
        uint32_t seed = 1;
    };

    explicit GameSession(Options options);
    ~GameSession();
    GameSession(const GameSession&) = delete;
    GameSession& operator=(const GameSession&) = delete;

    // False (error logged) when the scene cannot be built.
    bool Start();
    void Frame();
    // Runs frames until `done` or `maxFrames`; true if done.
    bool RunUntil(const std::function<bool()>& done, int maxFrames);

    engine::Scene& Scene() { return *_scene; }
    ShotDriver& Driver() { return *_driver; }
    GameLogic::LevelManager* Levels() const;
    // Diamonds laid out when the level started (0 on an ordinary level).
    int DiamondsLaidOut() const { return _diamondsLaidOut; }

    // The level in play was won: an ordinary level when every target is hit; a diamond level when
    // its ball is spent and every diamond of its path was collected.
    bool Won() const;
    // The level in play was lost (no ball left on an ordinary level, or a diamond level ended
    // without every diamond).
    bool Lost() const;
    // A hash of every rigid body's position and velocity bits, for determinism checks.
    uint64_t StateHash() const;

private:
    Options _options;
    std::unique_ptr<engine::KeyValueStore> _store;
    std::unique_ptr<engine::Scene> _scene;
    std::unique_ptr<engine::HeadlessRunner> _runner;
    std::unique_ptr<ShotDriver> _driver;
    int _diamondsLaidOut = 0;
    bool _diamondsCounted = false;
};

}  // namespace carom
