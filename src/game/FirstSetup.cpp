/*
 * Runs the game's start-up sequence once and passes later frame, pause and quit events on to the
 * services it started. Start guards StartUp, which calls one service after another on the same
 * thread, so each step can rely on what the earlier ones set up. Most services are singletons
 * reached through Instance or Require, and this object keeps no state of its own. The key-value
 * store is looked up at the moment of use and may be absent, so each use tests for null.
 */
#include "game/FirstSetup.h"

#include "ads/AdController.h"
#include "ads/CoinAdsManager.h"
#include "ads/RateManager.h"
#include "economy/PlayerData.h"
#include "economy/SkinManager.h"
#include "effects/SoundControl.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "screens/DiamondUI.h"
#include "foundation/HintManager.h"
#include "screens/HintUI.h"
#include "screens/MenuUI.h"
#include "screens/SettingUI.h"
#include "screens/UIManager.h"
#include "skills/LineStateManager.h"
#include "skills/ResetCountManager.h"
#include "skills/SkillManager.h"

#include "ads/GameAnalyticMgr.h"
#include "foundation/Scheduler.h"
#include "foundation/config/ConfigManger.h"
#include "platform/log/Log.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

ENGINE_REGISTER_COMPONENT(FirstSetup);

void FirstSetup::Awake() { RequestStoragePermission(); }

void FirstSetup::RequestStoragePermission() {
    // The game relies on no result, so start-up does not wait for it.
    if (engine::PublisherSdk* sdk = engine::PublisherSdk::Find()) sdk->RequestStoragePermissions();
}

void FirstSetup::Start() {
    // A failed step stops the sequence; the game cannot run without it, so it ends with the
    // step's error (a missing table, a first level that cannot load) instead of a blank screen.
    try {
        StartUp();
    } catch (const std::exception& e) {
        // The text given to Fail is what GameApp::Main later reads from scene.Failure(): it is
        // printed to stderr and the process exits with 1. Only exceptions derived from
        // std::exception are caught here.
        GetGameObject()->GetScene()->Fail(e.what());
    }
}

void FirstSetup::StartUp() {
    // Set first, so that it already holds while the other services start. The messages below about
    // a missing UIManager or SoundControl are logged as errors and still pass it.
    engine::Log::SetFilter(engine::ELogLevel::Error);
    GameAnalyticMgr::SetFirstLaunchPoint();
    GetGameObject()->GetScene()->Clock().SetTargetFrameRate(TargetFrameRate);
    AdController::Require().Initialize();
    ConfigManger::Instance().LoadConfig();
    PlayerData::Instance().Initialize();
    GameLogic::ResetCountManager::Instance().Initialize();
    GameLogic::LevelManager::Require().Initialize();
    GameLogic::SkillManager::Require().Initialize();
    SkinManager::Instance().Initialize();
    CoinAdsManager::Instance().Initialize();
    GameLogic::LineStateManager::Require().Initialize();
    // A missing UIManager is logged and does not stop the sequence: the first level still loads,
    // without screens.
    if (UIManager* ui = UIManager::Instance()) {
        ui->Open(MenuUI::NAME);
        ui->Open(SettingUI::NAME);
        ui->Open(DiamondUI::NAME);
        ui->Open(HintUI::NAME);
        ReportStoreProblems();
    } else {
        engine::Log::Error("FirstSetup: the scene has no UIManager and no \"Main\" to create one under; no screen is shown");
    }
    GameLogic::Game::Require().FirstLoadGame();
    AdController::Require().ShowBannerAd();
    if (SoundControl* sound = SoundControl::Instance()) sound->PlayBgm();
    else engine::Log::Error("FirstSetup: no SoundControl in the scene and no \"Main\" to make one under; no music");
    RateManager::Require().Initialize();
}

void FirstSetup::ReportStoreProblems() {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    if (!store) return;
    // An empty path means that no save was moved aside, so a normal start shows no hint.
    if (!store->MovedAsideFile().empty())
        HintManager::AddHint("Your saved progress was damaged; a fresh one was started and the old file kept as " +
                             store->MovedAsideFile().string());
    // The game plays on without saving; the store keeps trying every write.
    store->SetWriteFailureHandler(
        [](const std::string& reason) { HintManager::AddHint("Progress can't be saved: " + reason); });
}

void FirstSetup::Update() { Scheduler::Instance().Update(); }

void FirstSetup::OnApplicationPause(bool pause) {
    if (pause) GameAnalyticMgr::FirstLaunchPoint();
}

void FirstSetup::OnApplicationQuit() {
    // Current is the bot's in-memory store during autoplay, so the player's own store is untouched
    // by this call.
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->Save();
}

void FirstSetup::DelData() {
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->DeleteAll();
}
