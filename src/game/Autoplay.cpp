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
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "screens/MenuUI.h"
#include "screens/SkinViewUI.h"
#include "screens/UIManager.h"

namespace carom {

Autoplay::Autoplay(engine::Scene& scene, int levels) : _scene(scene), _driver(scene), _ads(scene), _levels(levels) {}

Autoplay::~Autoplay() {
    if (_subscribed)
        if (auto* lm = GameLogic::LevelManager::Instance())
            lm->OnLevelStateChange -= engine::Delegate<void(GameLogic::ELevelState)>(this, &Autoplay::OnLevelStateChange);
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
    if (_quiet) {
        _loaded.reset();
        return;
    }
    if (won)
        std::printf("level %s: won in %zu shots\n", _playing.ToString().c_str(), _driver.ShotsFired());
    else
        std::printf("level %s: lost\n", _playing.ToString().c_str());
    std::fflush(stdout);
    _loaded.reset();
}

void Autoplay::BeforeFrame() {
    auto* lm = GameLogic::LevelManager::Instance();
    auto* game = GameLogic::Game::Instance();
    if (!lm || !game) return;
    if (!_subscribed) {
        lm->OnLevelStateChange += engine::Delegate<void(GameLogic::ELevelState)>(this, &Autoplay::OnLevelStateChange);
        _subscribed = true;
    }
    int total = _levels > 0 ? _levels : ConfigManger::Instance().GameParam()->LevelCount * 5;
    if (_played >= total) {
        _scene.RequestQuit();
        return;
    }
    // Ads and the rating dialog are dismissed as a player would before anything else is touched.
    if (_ads.BeforeFrame()) return;
    if (DeclineSkinOffer()) return;
    ++_framesSinceStart;
    if (!_started) {
        // Start as a player would; the first frames run start-up.
        if (_framesSinceStart >= FramesBeforeStart && lm->LevelState() == GameLogic::ELevelState::None) {
            // As the menu's tap does: the menu closes and lets go of the ball, so the bot's
            // first shot is not taken for a second start.
            if (auto* menu = UIManager::Instance() ? UIManager::Instance()->GetUI<MenuUI>() : nullptr)
                menu->StartGame();
            else
                game->StartGame();
            _started = true;
        }
        return;
    }
    if (lm->LevelState() == GameLogic::ELevelState::Playing && _diamondsLaidOut < 0)
        _diamondsLaidOut = static_cast<int>(lm->SmallLevelDiamonds().size());
    if (lm->LevelState() == GameLogic::ELevelState::Fail) {
        lm->SkipLevel();
        return;
    }
    // A level without a stored solution, or one that does not end, is lost and skipped.
    if (lm->LevelState() == GameLogic::ELevelState::Playing && (_unplayable || ++_levelFrames > MaxFramesPerLevel)) {
        if (!_reported) Finish(false);
        lm->SkipLevel();
        return;
    }
    if (lm->LevelState() == GameLogic::ELevelState::Succeed && GameLogic::LevelManager::IsDiamondLevel(lm->CurLevel()) &&
        lm->NextLevelObject()) {
        // The win screen's continue action.
        game->NextLevel();
        return;
    }
    _driver.BeforeFrame();
}

}  // namespace carom

namespace carom {

bool Autoplay::DeclineSkinOffer() {
    engine::Input& input = _scene.GetInput();
    if (_declinePressed) {
        input.TouchUp(0, _declineAt);
        _declinePressed = false;
        return true;
    }
    UIManager* ui = UIManager::Instance();
    if (!ui || !ui->IsOpening(SkinViewUI::NAME)) return false;
    if (input.TouchCount() > 0) return true;
    auto* offer = ui->GetUI<SkinViewUI>();
    engine::ui::Button* decline = offer ? offer->Btn_ADclose.Get() : nullptr;
    if (!decline || !decline->GetGameObject()->ActiveInHierarchy()) return true;  // shown after 2 s
    auto* rect = decline->GetGameObject()->GetComponent<engine::ui::RectTransform>();
    if (!rect || !rect->IsLaidOut()) return true;
    engine::Vector2 centre = rect->ScreenRect().Center();
    _declineAt = {centre.x, static_cast<float>(engine::Screen::Height()) - centre.y};
    input.TouchDown(0, _declineAt);
    _declinePressed = true;
    return true;
}

}  // namespace carom
