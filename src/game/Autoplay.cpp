#include "game/Autoplay.h"

#include <algorithm>
#include <cstdio>

#include <fmt/format.h>

#include "foundation/config/ConfigManger.h"
#include "level/Game.h"
#include "level/LevelManager.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIPointerInput.h"
#include "screens/GameOverUI.h"
#include "screens/GameWinUI.h"
#include "game/StateHash.h"
#include "screens/MenuUI.h"
#include "screens/PauseUI.h"
#include "screens/SkinViewUI.h"
#include "screens/UIManager.h"

namespace carom {

Autoplay::Autoplay(engine::Scene& scene, int levels) : _scene(scene), _driver(scene), _ads(scene), _levels(levels) {}

Autoplay::~Autoplay() {
    if (_subscribed)
        if (auto* lm = GameLogic::LevelManager::Instance()) {
            lm->OnLevelStateChange -= engine::Delegate<void(GameLogic::ELevelState)>(this, &Autoplay::OnLevelStateChange);
            lm->OnLevelLoadFailed -= engine::Delegate<void(GameLogic::LevelID)>(this, &Autoplay::OnLevelLoadFailed);
        }
}

void Autoplay::OnLevelLoadFailed(GameLogic::LevelID level) {
    // The game skipped it; for the bot it is a level played and lost.
    ++_played;
    ++_lost;
    if (!_firstLost) _firstLost = level;
    if (!_quiet) {
        std::printf("level %s: lost (cannot be loaded)\n", level.ToString().c_str());
        std::fflush(stdout);
    }
}

void Autoplay::LoadSolutionFor(GameLogic::LevelID source) {
    std::string error;
    std::optional<Solution> sol;
    if (_override && _override->level == source)
        sol = _override;
    else
        sol = Solution::Load(Solution::PathFor(engine::Resources::Root(), source), &error);
    _loaded = source;
    _levelFrames = 0;
    if (!sol) {
        engine::Log::Error(error);
        _driver.SetShots({}, 20);
        _unplayable = true;
        return;
    }
    _unplayable = false;
    _seed = sol->seed;
    _driver.SetShots(sol->shots, sol->waitFrames);
}

void Autoplay::OnLevelStateChange(GameLogic::ELevelState state) {
    auto* lm = GameLogic::LevelManager::Instance();
    if (state == GameLogic::ELevelState::Playing && (!_loaded || *_loaded != lm->CurLvSourceID())) {
        // A new level: its solution, and the seed the solver played it with (the diamond path is
        // chosen right after this notification).
        _playing = lm->CurLevel();
        _reported = false;
        _diamondsLaidOut = -1;  // counted once the level content has laid them out
        LoadSolutionFor(lm->CurLvSourceID());
        engine::Random::Seed(_seed);
    }
    if (state == GameLogic::ELevelState::Succeed && !_reported) {
        bool diamond = GameLogic::LevelManager::IsDiamondLevel(lm->CurLevel());
        bool all = lm->LevelDiamondCount() >= std::max(_diamondsLaidOut, 0);
        if (diamond && !all && !_quiet)
            engine::Log::Errorf("level {}: {} of {} diamonds collected", _playing.ToString(), lm->LevelDiamondCount(),
                                _diamondsLaidOut);
        Finish(!diamond || all);
    } else if (state == GameLogic::ELevelState::Fail && !_reported) {
        Finish(false);
    }
}

void Autoplay::Finish(bool won) {
    _reported = true;
    ++_played;
    if (!won) ++_lost;
    if (!won && !_firstLost) _firstLost = _playing;
    if (_quiet) {
        _loaded.reset();
        return;
    }
    if (won)
        std::printf("level %s: won in %zu shots (state %016llx)\n", _playing.ToString().c_str(), _driver.ShotsFired(),
                    static_cast<unsigned long long>(SceneStateHash(_scene)));
    else
        std::printf("level %s: lost\n", _playing.ToString().c_str());
    std::fflush(stdout);
    _loaded.reset();
}

void Autoplay::Tap(engine::Vector2 uiPoint) { TouchAt(engine::ui::UIPointerInput::ToInput(_scene.GetInput(), uiPoint)); }

void Autoplay::TouchAt(engine::Vector2 screenPoint) {
    _scene.GetInput().TouchDown(0, screenPoint);
    _release = screenPoint;
}

namespace {
// The first active object called `name` in the subtree (depth first).
engine::SceneObject* FindActive(engine::SceneObject* root, const std::string& name) {
    if (!root->ActiveInHierarchy()) return nullptr;
    if (root->Name() == name) return root;
    engine::Transform* t = root->GetTransform();
    for (size_t i = 0; i < t->ChildCount(); ++i)
        if (engine::SceneObject* hit = FindActive(t->GetChild(i)->GetGameObject(), name)) return hit;
    return nullptr;
}
}  // namespace

UIBase* Autoplay::Screen(UIManager* ui, const char* name) {
    // A manager never replaces a screen it registered, so a live screen found once stays the one
    // its name gives; a new manager starts over. A screen the manager has not built yet is not
    // open, and looking at it builds nothing.
    if (!(_screensOf == ui)) {
        _screens.clear();
        _screensOf = ui;
    }
    engine::Ref<UIBase>& ref = _screens[name];
    UIBase* s = ref.Get();
    if (!s) {
        s = ui->BuiltUI(name);
        ref = s;
    }
    return s;
}

bool Autoplay::HandleScreen(const char* screen, const char* buttonName) {
    UIManager* ui = UIManager::Instance();
    UIBase* s = ui ? Screen(ui, screen) : nullptr;
    // What UIManager::IsOpening tells.
    if (!s || !s->GetGameObject()->ActiveSelf()) return false;
    if (++_screenFrames < FramesBeforeTap) return true;
    engine::SceneObject* obj = FindActive(s->GetGameObject(), buttonName);
    auto* button = obj ? obj->GetComponent<engine::ui::Button>() : nullptr;
    auto* rect = obj ? obj->GetComponent<engine::ui::RectTransform>() : nullptr;
    if (button && rect && button->IsInteractable() && rect->IsLaidOut()) {
        Tap(rect->ScreenRect().Center());
        _screenFrames = 0;
    }
    return true;
}

void Autoplay::BeforeFrame() {
    auto* lm = GameLogic::LevelManager::Instance();
    auto* game = GameLogic::Game::Instance();
    if (!lm || !game) return;
    if (!_subscribed) {
        lm->OnLevelStateChange += engine::Delegate<void(GameLogic::ELevelState)>(this, &Autoplay::OnLevelStateChange);
        lm->OnLevelLoadFailed += engine::Delegate<void(GameLogic::LevelID)>(this, &Autoplay::OnLevelLoadFailed);
        _subscribed = true;
    }
    if (_release) {
        // The second half of a tap.
        _scene.GetInput().TouchUp(0, *_release);
        _release.reset();
        return;
    }
    int total = _levels;
    if (total <= 0) {
        // Every packaged level: the count comes from the tables, which start-up loads during the
        // first frame's step, after this hook.
        if (!ConfigManger::Instance().GameParams) return;
        total = ConfigManger::Instance().GameParam()->LevelCount * 5;
    }
    if (_played >= total) {
        _scene.RequestQuit();
        return;
    }
    // Ads and the rating dialog are dismissed as a player would before anything else is touched.
    if (_ads.BeforeFrame()) return;
    ++_framesSinceStart;
    UIManager* ui = UIManager::Instance();
    if (!_started) {
        // Start as a player would: a tap on the table while the home menu is up (the first frames
        // run start-up).
        if (_framesSinceStart >= FramesBeforeStart && ui && ui->IsOpening(MenuUI::NAME) &&
            lm->LevelState() == GameLogic::ELevelState::None) {
            engine::Input& in = _scene.GetInput();
            TouchAt({static_cast<float>(in.ScreenWidth()) * 0.5f, static_cast<float>(in.ScreenHeight()) * 0.45f});
            _started = true;
        }
        return;
    }
    if (lm->LevelState() == GameLogic::ELevelState::Playing && _diamondsLaidOut < 0)
        _diamondsLaidOut = static_cast<int>(lm->SmallLevelDiamonds().size());
    // Screens over play, topmost first: the pause overlay while giving up, the skin offer (declined
    // once its decline button shows), the result screens.
    if (_givingUp) {
        if (HandleScreen(PauseUI::NAME, "Btn_Restart")) return;
        _givingUp = false;
    }
    if (HandleScreen(SkinViewUI::NAME, "Btn_ADclose")) return;  // shown 2 s after the offer opens
    if (HandleScreen(GameWinUI::NAME, "Btn_Continue")) return;
    if (HandleScreen(GameOverUI::NAME, "Btn_Continue")) return;  // restart: a lost level is replayed
    _screenFrames = 0;
    // A level without a stored solution, or one that does not end, is lost and given up.
    if (lm->LevelState() == GameLogic::ELevelState::Playing && (_unplayable || ++_levelFrames > MaxFramesPerLevel)) {
        if (!_reported) Finish(false);
        _levelFrames = 0;
        if (ui && ui->Back()) _givingUp = true;  // the back key opens the pause overlay
        return;
    }
    _driver.BeforeFrame();
}

}  // namespace carom
