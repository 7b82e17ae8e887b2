#include "game/GameSession.h"

#include <unistd.h>

#include <cstring>

#include "game/Autoplay.h"
#include "game/SceneSetup.h"
#include "game/StateHash.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Screen.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

namespace carom {

namespace {
// The in-memory store of the last session, emptied, for the next one: opening a store (SQLite's
// connection, schema and statements) was 7 % of a session's set-up. A forked child (the level
// tools' workers) opens its own rather than use a connection of its parent's.
struct SpareStore {
    std::unique_ptr<engine::KeyValueStore> store;
    pid_t owner = 0;
};
SpareStore& Spare() {
    static SpareStore spare;
    return spare;
}
std::unique_ptr<engine::KeyValueStore> TakeStore() {
    SpareStore& spare = Spare();
    if (spare.store && spare.owner != ::getpid()) (void)spare.store.release();  // the parent's: left alone
    if (spare.store) return std::move(spare.store);
    return engine::KeyValueStore::OpenInMemory();
}
void ReturnStore(std::unique_ptr<engine::KeyValueStore> store) {
    if (!store) return;
    store->SetWriteFailureHandler(nullptr);
    if (!store->DeleteAll() || store->WritesFailing()) return;  // a store in trouble is not handed on
    Spare().store = std::move(store);
    Spare().owner = ::getpid();
}
}  // namespace

GameSession::GameSession(Options options) : _options(options) {
    engine::Resources::SetKeepLoaded(true);
    // A session draws no picture.
    engine::Texture::SetDecodeOnFirstUse(true);
    engine::Mesh::SetDecodeOnFirstUse(true);
    _store = TakeStore();
    engine::KeyValueStore::SetCurrent(_store.get());
    _scene = std::make_unique<engine::Scene>();
    _scene->MakeActive();
    engine::AppOptions app;
    app.headless = true;
    engine::Screen::SetSize(app.width, app.height);
    _scene->GetInput().SetScreenSize(app.width, app.height);
    _runner = std::make_unique<engine::HeadlessRunner>(*_scene, app);
    _runner->GetRenderer().SetPictureless(true);  // nobody looks at a session's frames
    _driver = std::make_unique<ShotDriver>(*_scene);
    _runner->AddFrameStartHook([this](double) {
        _scene->GetInput().BeginFrame();
        _driver->BeforeFrame();
    });
    engine::Random::Seed(_options.seed);
}

GameSession::~GameSession() {
    _runner.reset();
    _scene.reset();
    if (engine::KeyValueStore::Current() == _store.get()) engine::KeyValueStore::SetCurrent(nullptr);
    ReturnStore(std::move(_store));
}

bool GameSession::Start() {
    if (!SceneSetup::Build(*_scene, _options.level)) return false;
    // Start-up runs in the first frame; then the menu waits a moment, as it does for the autoplay
    // bot, so that the level has settled in the world before play begins.
    for (int i = 0; i < Autoplay::FramesBeforeStart; ++i) Frame();
    if (auto* game = GameLogic::Game::Instance()) game->StartGame();
    return Levels() != nullptr;
}

void GameSession::Frame() {
    _runner->StepFrame();
    if (!_diamondsCounted) {
        auto* lm = Levels();
        if (lm && lm->LevelState() == GameLogic::ELevelState::Playing) {
            _diamondsLaidOut = static_cast<int>(lm->SmallLevelDiamonds().size());
            _diamondsCounted = true;
        }
    }
}

bool GameSession::RunUntil(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Frame();
    }
    return done();
}

GameLogic::LevelManager* GameSession::Levels() const { return GameLogic::LevelManager::Instance(); }

bool GameSession::Won() const {
    auto* lm = Levels();
    if (!lm || lm->LevelState() != GameLogic::ELevelState::Succeed) return false;
    if (!GameLogic::LevelManager::IsDiamondLevel(lm->CurLevel())) return true;
    return lm->LevelDiamondCount() >= _diamondsLaidOut;
}

bool GameSession::Lost() const {
    auto* lm = Levels();
    if (!lm) return true;
    if (lm->LevelState() == GameLogic::ELevelState::Fail) return true;
    return lm->LevelState() == GameLogic::ELevelState::Succeed && GameLogic::LevelManager::IsDiamondLevel(lm->CurLevel()) &&
           lm->LevelDiamondCount() < _diamondsLaidOut;
}

uint64_t GameSession::StateHash() const { return SceneStateHash(*_scene); }

}  // namespace carom
