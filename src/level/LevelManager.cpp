/*
 * Runs the game as a state machine: a level is loaded, started after a delay, played ball by ball,
 * then won or failed. LoadLevel places a level root and StartLevel schedules BeginPlay, which sets
 * the state to Playing; from there Update and TargetBeenHit decide between the next ball, a win
 * and a failure. A win builds the next level out of sight, and ToNextLevel swaps it in. _curLevel
 * is the player's progress, while _curLvSourceID is the packaged level shown for it. Initialize
 * must run before the first LoadLevel, since it creates the ID handler and finds the player.
 */
#include "level/LevelManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "ads/AdController.h"
#include "ads/GameAnalyticMgr.h"
#include "ball/ControlPlayer.h"
#include "ball/FightCamera.h"
#include "economy/SkinManager.h"
#include "effects/GradientByMat.h"
#include "foundation/config/ConfigManger.h"
#include "foundation/Const.h"
#include "foundation/StoredInt.h"
#include "level/Game.h"
#include "level/LevelDataMono.h"
#include "level/LevelIDHandler_Mode3.h"
#include "level/LevelPreLoadHandler.h"
#include "level/LevelStars.h"
#include "objects/LevelTarget.h"
#include "platform/log/Log.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/tween/Tweener.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(LevelManager);

namespace {
template <class T>
bool Contains(const std::vector<engine::Ref<T>>& list, T* item) {
    return std::any_of(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.Get() == item; });
}
// An item that is not in the list is simply ignored; UnregisterTarget relies on this for targets
// that were never hit.
template <class T>
void RemoveFirst(std::vector<engine::Ref<T>>& list, T* item) {
    auto it = std::find_if(list.begin(), list.end(), [item](const engine::Ref<T>& r) { return r.Get() == item; });
    if (it != list.end()) list.erase(it);
}
}  // namespace

void LevelManager::Deserialize(engine::FieldReader& r) {
    MonoSingleton<LevelManager>::Deserialize(r);
    r.Field("UseThisLvID", UseThisLvID);
    if (const auto* j = r.Raw("LevelID")) {
        // A malformed value leaves LevelID as it was and is reported under its field name.
        if (auto id = ::GameLogic::LevelID::FromJson(*j)) LevelID = *id;
        else r.Report("LevelID", "expected [group, sub-level 1 to 5], whole numbers that fit an int");
    }
}

// The state is stored before the event goes out, so a listener that asks LevelState() already sees
// the new one. Setting the same state again still notifies the listeners.
void LevelManager::SetLevelState(ELevelState s) {
    _levelState = s;
    OnLevelStateChange.Invoke(s);
}

void LevelManager::SetCurLevel(::GameLogic::LevelID id) {
    _curLevel = id;
    engine::KeyValueStore::Current()->SetInt(Const::PlayerPrefsKey::Level_Mode3, id.FirID);
}

// Empty while no level root is attached, so callers need no null check.
std::vector<Bomb*> LevelManager::LevelBombs() const {
    auto* c = _levelRootControl.Get();
    return c ? c->Bombs() : std::vector<Bomb*>{};
}

std::vector<LevelDiamond*> LevelManager::SmallLevelDiamonds() const {
    auto* c = _levelRootControl.Get();
    return c ? c->Diamonds() : std::vector<LevelDiamond*>{};
}

void LevelManager::Initialize() {
    _player = ControlPlayer::Instance();
    _levelIDHandler = std::make_unique<LevelIDHandler_Mode3>();
    _levelIDHandler->Initialize();
    LevelPreLoadHandler::Instance()->Initialize();
    // The configured minimum is held to the same 0 to MaxGroup range that the stored group is read
    // with.
    int minLevel = std::clamp(ConfigManger::Instance().GameParam()->MinLevel, 0, ::GameLogic::LevelID::MaxGroup);
    _curLevel = {StoredInt::Read(Const::PlayerPrefsKey::Level_Mode3, minLevel, 0, ::GameLogic::LevelID::MaxGroup), 1};
    SetLevelState(ELevelState::None);
}

void LevelManager::LoadLevel(bool immediately) {
    std::string error;
    if (TryLoadLevel(immediately, error)) return;
    // Test mode has only the one level to show; the designer asked for it by name.
    if (UseThisLvID) throw std::runtime_error(error);
    // In play a level that cannot load is skipped: the player goes on with the next one rather
    // than facing a table that never fills. Every level of the cycle failing ends the game.
    int cycle = 5;
    // Five sub-levels per group: a LevelCount of 20 allows 100 further attempts, enough to step
    // through the whole cycle once. Without GameParams the limit is 5.
    if (ConfigManger::Instance().GameParams) cycle = std::max(1, ConfigManger::Instance().GameParam()->LevelCount) * 5;
    for (int attempt = 0; attempt < cycle; ++attempt) {
        engine::Log::Error(error + "; the level is skipped");
        ::GameLogic::LevelID failed = _curLevel;
        // Moves on in memory before the event, so listeners get the failed level as the argument
        // and the next one from _curLevel. The stored progress changes only after a load succeeds.
        _curLevel = _curLevel.GetNextID();
        OnLevelLoadFailed.Invoke(failed);
        if (TryLoadLevel(immediately, error)) {
            SetCurLevel(_curLevel);
            return;
        }
    }
    std::string message = "no level could be loaded (last: " + error + ")";
    if (engine::Scene* scene = GetGameObject()->GetScene()) scene->Fail(message);
    throw std::runtime_error(message);
}

bool LevelManager::TryLoadLevel(bool immediately, std::string& error) {
    if (UseThisLvID) {
        _curLvSourceID = LevelID;
    } else {
        _curLvSourceID = _levelIDHandler->GetLvSourceID(_curLevel);
        _levelIDHandler->SaveLastLvSourceID(_curLvSourceID);
    }
    // The old level's targets and hits must be gone before the new level counts its own, or
    // TargetBeenHit would compare against a mixed list.
    ClearDatas();

    engine::SceneObject* root = nullptr;
    // The parked object is used only if it was built for the level now wanted. After a restart
    // from 3-2 the wanted level is 3-1, so a parked 3-3 stays where it is and 3-1 is loaded fresh.
    if (_nextLvObj && CurLevel() == _nextLvID) {
        root = _nextLvObj.Get();
        _nextLvObj.Reset();
    } else {
        root = LevelPreLoadHandler::Instance()->GetLvBySourceID(_curLvSourceID);
    }
    if (!root) {
        error = "level " + _curLvSourceID.ToString() + " could not be loaded from \"" +
                LevelPreLoadHandler::GetLvPath(_curLvSourceID) + "\"";
        return false;
    }
    auto* control = root->GetComponent<Config::LevelDataMono>();
    engine::Transform* start = root->GetTransform()->Find("OriginalPosition");
    if (!control || !start) {
        error = "level root \"" + root->Name() + "\" has no " +
                (control ? "child \"OriginalPosition\"" : "LevelDataMono component");
        // The rejected root is not yet held in _levelRoot, so it has to be destroyed here or it
        // would stay in the scene.
        GetGameObject()->GetScene()->Destroy(root);
        return false;
    }
    _levelRoot = root;
    // A level that follows on is placed relative to the previous root. As BeginPlay has brought
    // that root to the origin, the new one normally stands one LevelObjDistance ahead.
    engine::Vector3 pos = immediately ? engine::Vector3::Zero()
                                      : _curLvRootPos + engine::Vector3::Forward() * Const::LevelObjDistance;
    root->GetTransform()->SetPosition(pos);
    _curLvRootPos = root->GetTransform()->Position();
    _levelRootControl = control;
    // Read after the root has been moved, because the start point is a child and its world
    // position moves with the root.
    _player->SetOriginalPos(start->Position());
    FightCamera::Instance()->MoveForward(root->GetTransform(), immediately);
    return true;
}

void LevelManager::StartLevel(float timer) {
    // The in-game skin offer, at the first sub-level of every third group; never at the first
    // start of a run.
    if (showADSkin && CurLevel().SecID == 1 && CurLevel().FirID % 3 == 0) SkinManager::Instance().CheckShowADSkinView();
    showADSkin = true;
    if (AdController* ads = AdController::Instance()) ads->CheckShowInterstitialAD();
    GameAnalyticMgr::LevelStart(CurLvSourceID());
    // A diamond level gives a single ball: 4-5 is one, while 3-5 is not because its group is odd.
    _player->SetLife(IsDiamondLevel(CurLevel()) ? 1 : ConfigManger::Instance().GameParam()->PlayerDefaultLife);
    _lvStartDiamond = 0;
    if (auto* stars = LevelStars::Instance()) stars->LevelStarted(CurLvSourceID(), IsDiamondLevel(CurLevel()));
    // A positive timer waits that many seconds, and one below -1 begins play inside this call.
    // Anything between, such as the 0 passed after a cut, waits one frame.
    if (timer > 0.0f) {
        StartRoutine(DelayStartLevel(timer));
    } else if (timer < -1.0f) {
        BeginPlay();
    } else {
        StartRoutine(DelayStartLevel());
    }
}

engine::Routine LevelManager::DelayStartLevel(float timer) {
    co_await engine::WaitForSeconds{timer};
    BeginPlay();
}

engine::Routine LevelManager::DelayStartLevel() {
    co_await engine::WaitFrames{1};
    BeginPlay();
}

void LevelManager::BeginPlay() {
    engine::Scene* scene = GetGameObject()->GetScene();
    // The level left behind goes before the recentring, so it is neither moved with the world nor
    // carried into the new level's physics.
    if (auto* leaving = _leavingRoot.Get()) scene->Destroy(leaving);
    _leavingRoot.Reset();
    RecentreOnLevel();
    // The move reaches the physics (and wakes what it touches) before the level settles.
    scene->Physics().ApplySceneChanges();
    // Playing: the level's content puts its bodies back as authored, at rest; the physics then
    // starts from exactly that.
    SetLevelState(ELevelState::Playing);
    scene->Physics().ResetSimulation();
    // Must come after the change to Playing: with no life left it calls LevelFailed, which does
    // nothing in any other state.
    StartNextBall();
}

void LevelManager::RecentreOnLevel() {
    engine::SceneObject* root = _levelRoot.Get();
    if (!root) return;
    // With the root at (0, 0, 35) the shift is (0, 0, -35), and each scene root, the ball and
    // camera included if they are roots, moves back by 35. Relative distances stay the same.
    engine::Vector3 shift = -root->GetTransform()->Position();
    if (shift == engine::Vector3::Zero()) return;
    engine::Scene* scene = GetGameObject()->GetScene();
    FightCamera* camera = FightCamera::Instance();
    // The camera's glide to this level is over by now; finish it so that no tween writes an old
    // position after the move.
    if (camera) engine::Tweener::Default().Kill(camera->GetTransform(), true);
    // The whole world moves as one (UI objects do not use their transform's position).
    for (const auto& object : scene->Roots()) {
        engine::Transform* t = object->GetTransform();
        t->SetPosition(t->Position() + shift);
    }
    root->GetTransform()->SetPosition(engine::Vector3::Zero());
    _curLvRootPos = engine::Vector3::Zero();
    if (camera) camera->MoveForward(root->GetTransform(), true);
    // The start point stored by TryLoadLevel is in the old coordinates, so it is read again after
    // the move.
    if (engine::Transform* start = root->GetTransform()->Find("OriginalPosition")) _player->SetOriginalPos(start->Position());
}

// Takes one life per ball, the first included. With 3 lives the first three calls leave 2, 1 and
// 0, and the fourth finds 0 and fails the level. The ball is back at its start in either case.
void LevelManager::StartNextBall() {
    int life = _player->Life();
    _player->SetToOriginalPos();
    if (life <= 0) {
        LevelFailed();
        return;
    }
    _player->ReActiveControl();
    _player->SetLife(_player->Life() - 1);
    OnNewBall.Invoke();
}

void LevelManager::Update() {
    if (_levelState != ELevelState::Playing) return;
    // A target still being hit holds back the next ball, so the level is not failed while a last
    // hit may yet count. Empty references are passed over.
    for (auto& t : LevelTargets)
        if (t && t->IsHitting) return;
    if (_player && _player->StopMove()) StartNextBall();
}

// Spends a life like any other ball, so it can also end the level; the result is true even then.
// False means that no level was being played.
bool LevelManager::ResetToNextBall() {
    if (_levelState != ELevelState::Playing) return false;
    StartNextBall();
    return true;
}

// Counts each target once and completes the level when the distinct hits reach the number
// registered: with 3 targets, on the third. Listeners hear of the hit before the completion.
void LevelManager::TargetBeenHit(LevelTarget* target) {
    if (_levelState != ELevelState::Playing) return;
    if (Contains(_hitTargetList, target)) {
        engine::Log::Warning("TargetBeenHit no such target");
        return;
    }
    _hitTargetList.emplace_back(target);
    _hitTargetCount += 1;
    OnTargetBeenHit.Invoke(_hitTargetCount);
    if (_hitTargetList.size() >= LevelTargets.size()) LevelComplete();
}

// A target listed twice would raise the number of hits needed, but its hits count once, so the
// level could never be completed.
void LevelManager::RegisterTarget(LevelTarget* target) {
    if (Contains(LevelTargets, target)) {
        engine::Log::Warning("Register Same Target!");
        return;
    }
    LevelTargets.emplace_back(target);
}

void LevelManager::UnregisterTarget(LevelTarget* target) {
    RemoveFirst(_hitTargetList, target);
    RemoveFirst(LevelTargets, target);
}

void LevelManager::LevelComplete() {
    if (_levelState != ELevelState::Playing) return;
    // The next level is built after 2.5 s and the move comes at 3 s, so it is normally parked half
    // a second before it is needed.
    LevelSucceed(2.5f);
    _advanceRoutine = StartRoutine(DelayCompleteToNext());
}

engine::Routine LevelManager::DelayCompleteToNext() {
    co_await engine::WaitForSeconds{3.0f};
    // Cleared before the call, because ToNextLevel cancels a pending advance and would otherwise
    // stop the very routine it is running in.
    _advanceRoutine = 0;
    ToNextLevel(false);
}

void LevelManager::CancelPendingAdvance() {
    if (_advanceRoutine) StopRoutine(std::exchange(_advanceRoutine, 0));
    if (_instantiateRoutine) StopRoutine(std::exchange(_instantiateRoutine, 0));
}

void LevelManager::LevelSucceed(float timer) {
    if (CurLevel().SecID == 5) LevelPreLoadHandler::Instance()->ClearCurLvObj(CurLevel().FirID);
    SetLevelState(ELevelState::Succeed);
    GameAnalyticMgr::TotalLevelFinish(CurLevel());
    GameAnalyticMgr::LevelFinish(CurLvSourceID());
    // Rated before the completion is announced, so the flourish shows this win's stars.
    if (auto* stars = LevelStars::Instance()) stars->LevelWon(_lvStartDiamond);
    OnLevelCompleted.Invoke(CurLevel());
    StartInstantiateNext(timer);
}

// Keeps two identities: _nextLvID is the player's next level, compared later with CurLevel(), and
// _nextSourceID is the one to build. With 20 groups and no offset, 19-5 is followed by 20-1, which
// is built from 0-1.
void LevelManager::StartInstantiateNext(float timer) {
    _nextLvID = CurLevel().GetNextID();
    _nextSourceID = _levelIDHandler->GetLvSourceID(_nextLvID);
    if (_instantiateRoutine) StopRoutine(_instantiateRoutine);
    _instantiateRoutine = StartRoutine(InstantiateNext(timer));
}

engine::Routine LevelManager::InstantiateNext(float timer) {
    if (timer > 0.0f)
        co_await engine::WaitForSeconds{timer};
    else
        co_await engine::WaitFrames{2};
    // From here on the build can no longer be cancelled, so the handle is dropped.
    _instantiateRoutine = 0;
    // A level parked earlier and never used is replaced; it would otherwise stay out of view forever.
    if (auto* old = _nextLvObj.Get()) GetGameObject()->GetScene()->Destroy(old);
    engine::SceneObject* next = LevelPreLoadHandler::Instance()->GetLvBySourceID(_nextSourceID);
    // A failed build leaves this empty, and TryLoadLevel then tries the load itself.
    _nextLvObj = next;
    if (next) next->GetTransform()->SetPosition({100.0f, 0.0f, 0.0f});
}

// Running out of balls on a diamond level counts as a win and passes the collected diamonds to
// WinStage. No advance is scheduled there, unlike in LevelComplete, so the move waits for a call
// to ToNextLevel.
void LevelManager::LevelFailed() {
    if (_levelState != ELevelState::Playing) return;
    if (IsDiamondLevel(CurLevel())) {
        LevelSucceed(0.0f);
        Game::Instance()->WinStage(_lvStartDiamond);
        return;
    }
    GameAnalyticMgr::LevelFail(CurLvSourceID());
    SetLevelState(ELevelState::Fail);
    Game::Instance()->GameOver();
    OnLevelFailed.Invoke(CurLevel());
}

// The hit list is kept, so targets already hit still count. The lives are set before
// StartNextBall, which would otherwise find 0 and fail the level again.
void LevelManager::Revive() {
    _player->SetLife(ConfigManger::Instance().GameParam()->PlayerReviveLife);
    SetLevelState(ELevelState::Playing);
    StartNextBall();
}

void LevelManager::ToNextLevel(bool /*immediately*/) {
    // The win screen's continue may come before the next level was built and parked (within two
    // frames of a diamond level's end): the level is then loaded fresh, and the build is dropped.
    CancelPendingAdvance();
    // Leaving sub-level 5 is a hard cut: the old root goes at once and the next level is loaded at
    // the origin. Other moves keep the old root for the glide.
    bool cut = CurLevel().SecID == 5;
    DestroyLevelRoot(cut);
    // The progress is written only once the next level has loaded, so a failed load never loses it.
    _curLevel = CurLevel().GetNextID();
    LoadLevel(cut);
    // LoadLevel may have skipped levels that would not load, so _curLevel is written as it stands
    // now.
    SetCurLevel(_curLevel);
    StartLevel(cut ? 0.0f : Const::CrossLvTimer);
}

void LevelManager::SkipLevel() {
    CancelPendingAdvance();
    // Leaving Playing first keeps Update and TargetBeenHit from acting on the level while it is
    // replaced.
    SetLevelState(ELevelState::None);
    _levelIDHandler->SkipLv(CurLevel());
    DestroyLevelRoot(true);
    _curLevel = CurLevel().GetNextID();
    LoadLevel(true);
    SetCurLevel(_curLevel);
    StartLevel(0.0f);
}

void LevelManager::RestartLevel() {
    GameAnalyticMgr::LevelRetry(CurLvSourceID());
    CancelPendingAdvance();
    DestroyLevelRoot(true);
    // Goes back to the start of the group, not of the sub-level: from 3-4 to 3-1.
    _curLevel = {CurLevel().FirID, 1};
    LoadLevel(true);
    SetCurLevel(_curLevel);
    StartLevel(0.0f);
}

// The diamonds are returned now even when the root stays for 3 more seconds. In that case
// _leavingRoot remembers it, so BeginPlay can remove it sooner.
void LevelManager::DestroyLevelRoot(bool immediately) {
    if (auto* c = _levelRootControl.Get()) c->RecycleDiamonds();
    if (auto* root = _levelRoot.Get()) {
        GetGameObject()->GetScene()->Destroy(root, immediately ? 0.0f : 3.0f);
        _leavingRoot = immediately ? nullptr : root;
    }
}

// Runs on each load attempt, a failed one included. The diamond count is not touched here;
// StartLevel resets it.
void LevelManager::ClearDatas() {
    LevelTargets.clear();
    _hitTargetList.clear();
    _hitTargetCount = 0;
    if (auto* gradients = GradientByMat::Instance()) gradients->RecycleMats();
}

}  // namespace GameLogic
