/*
 * Runs a saved countdown that keeps the trajectory line on. StartTimer switches the line on and
 * schedules Tick, which calls CountDownTimer and then schedules itself again for as long as
 * _counting holds. Reaching 0 only ends the ticks; IsAvailable stays true until OnLevelStateChange
 * finds no seconds left and switches the line off. Both the free first use and the advertisement's
 * reward enter through StartTimer, as does a countdown resumed by Initialize.
 */
#include "skills/LineStateManager.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "ads/AdController.h"
#include "ads/AdEnums.h"
#include "ads/AnalyticEnums.h"
#include "ads/GameAnalyticMgr.h"
#include "ads/TrivoloManager.h"
#include "ball/DrawLineMgr.h"
#include "foundation/AwardAdParam.h"
#include "foundation/Scheduler.h"
#include "foundation/ScreenNavigator.h"
#include "foundation/config/ConfigManger.h"
#include "level/LevelManager.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/KeyValueStore.h"
#include "platform/time/GameClock.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace GameLogic {

ENGINE_REGISTER_COMPONENT(LineStateManager);

namespace {
constexpr const char* GameUIName = "GameUI";
constexpr const char* GameOverUIName = "GameOverUI";
constexpr float TickInterval = 1.0f;
engine::KeyValueStore* Store() { return engine::KeyValueStore::Current(); }
}  // namespace

void LineStateManager::OnDestroy() {
    StopTicks();
    Unsubscribe();
}

void LineStateManager::Unsubscribe() {
    if (!_subscribed) return;
    // Through the handle kept at subscription: a lookup here could create a service mid-teardown.
    if (LevelManager* lm = _levelManager.Get()) lm->OnLevelStateChange -= {this, &LineStateManager::OnLevelStateChange};
    _subscribed = false;
}

// Undoing the old subscription and ticks first lets a second call start over without handling each
// event twice. _countTimerMax has to be read before LoadCountDownTimer, which uses it as the upper
// limit.
void LineStateManager::Initialize() {
    Unsubscribe();
    StopTicks();
    IsAvailable = false;
    _countTimerMax = ConfigManger::Instance().GameParam()->GMLineTime;
    NewUse = Store() ? Store()->GetInt(key_LineStateManagerNewUser, 0) == 0 : true;
    LoadCountDownTimer();
    _levelManager = LevelManager::Instance();
    if (LevelManager* lm = _levelManager.Get()) {
        lm->OnLevelStateChange += {this, &LineStateManager::OnLevelStateChange};
        _subscribed = true;
    }
}

// With a maximum of 60, a stored "75" becomes 60 and "-3" becomes 0. "12x" also gives 0, because
// parsing stops before the end of the text. A corrected value is written back at once, so the
// warning does not return at the next start.
void LineStateManager::LoadCountDownTimer() {
    _countTimer0 = 0;
    engine::KeyValueStore* store = Store();
    if (store && store->HasKey(key_RemainTimer)) {
        std::optional<std::string> text = store->ValueText(key_RemainTimer);
        long long value = 0;
        bool parsed = false;
        if (text) {
            const char* end = text->data() + text->size();
            auto [p, ec] = std::from_chars(text->data(), end, value);
            parsed = ec == std::errc() && p == end;
        }
        // std::clamp needs its upper bound to be no lower than its lower one, so a negative
        // configured length counts as 0.
        const long long maxSeconds = std::max(0, _countTimerMax);
        if (!parsed || value < 0 || value > maxSeconds) {
            const long long fixed = parsed ? std::clamp(value, 0LL, maxSeconds) : 0;
            engine::Log::Warningf("line power-up: \"{}\" holds \"{}\", not seconds in [0, {}]; using {}",
                                  key_RemainTimer, text.value_or(""), maxSeconds, fixed);
            _countTimer0 = static_cast<int>(fixed);
            SaveCountDownTimer();
        } else {
            _countTimer0 = static_cast<int>(value);
        }
    }
    if (_countTimer0 > 0) StartTimer(_countTimer0);
}

void LineStateManager::SaveCountDownTimer() {
    if (engine::KeyValueStore* store = Store()) store->SetInt(key_RemainTimer, _countTimer0);
}

void LineStateManager::StartTimer(int timer) {
    IsAvailable = true;
    DrawLineMgr::SetLineState(true);
    _countTimer0 = timer;
    SaveCountDownTimer();
    SetTimerTxt(GetTimerString(_countTimer0));
    // Drops a tick still pending from an earlier countdown; otherwise two chains would run and
    // take seconds off twice as fast. It also clears _counting, so the flag is set only
    // afterwards.
    StopTicks();
    _counting = true;
    // First tick at once (this frame's delayed-call phase), then one a second; due times are
    // absolute so that frame rounding does not stretch the countdown.
    _nextTickTime = Clock().Time();
    Invoke({this, &LineStateManager::Tick}, 0.0f);
    OnAvailableChange.Invoke();
}

// Started at 10.0, the ticks are due at 10.0, 11.0 and 12.0. If the second runs at 11.02, the next
// delay is 0.98, not 1. The second check of _counting is needed because CountDownTimer may just
// have ended the countdown.
void LineStateManager::Tick() {
    if (!_counting) return;
    CountDownTimer();
    if (!_counting) return;
    _nextTickTime += TickInterval;
    Invoke({this, &LineStateManager::Tick}, std::max(0.0f, _nextTickTime - Clock().Time()));
}

void LineStateManager::StopTicks() {
    _counting = false;
    CancelInvoke({this, &LineStateManager::Tick});
}

// Leaves IsAvailable and the line as they are; the next level-state change switches them off.
void LineStateManager::EndTimer() {
    StopTicks();
    _countTimer0 = 0;
    SaveCountDownTimer();
}

void LineStateManager::CountDownTimer() {
    // Returning early leaves _counting set, so Tick keeps polling each second and no rented time
    // is lost meanwhile.
    if (IsAdOnScreen()) return;
    ScreenNavigator* ui = ScreenNavigator::Current();
    if (!ui || !ui->IsOpening(GameUIName) || ui->IsOpening(GameOverUIName)) return;
    _countTimer0 -= 1;
    SaveCountDownTimer();
    SetTimerTxt(GetTimerString(_countTimer0));
    if (_countTimer0 <= 0) {
        StopTicks();
        _countTimer0 = 0;
        SaveCountDownTimer();
    }
}

bool LineStateManager::IsAdOnScreen() const {
    TrivoloManager* bridge = TrivoloManager::Instance();
    return bridge && bridge->isOpenAd;
}

void LineStateManager::OnLevelStateChange(ELevelState /*state*/) {
    // Seconds left protect a running rental, so changes of level state during the countdown have
    // no effect.
    if (!IsAvailable || _countTimer0 > 0) return;
    DrawLineMgr::SetLineState(false);
    IsAvailable = false;
    SetTimerTxt(std::string());
    OnAvailableChange.Invoke();
}

// Refused while the line is on, including the stretch after the count reached 0 but before the
// level state changes.
void LineStateManager::ClickSeeAD() {
    if (IsAvailable) return;
    if (NewUse) {
        NewUse = false;
        if (engine::KeyValueStore* store = Store()) store->SetInt(key_LineStateManagerNewUser, 1);
        StartTimer(_countTimerMax);
        return;
    }
    RequestLineAd();
}

void LineStateManager::RequestLineAd() {
    LevelManager* lm = LevelManager::Instance();
    AdController* ads = AdController::Instance();
    if (!lm || !ads) return;
    const std::string level = GameAnalyticMgr::GetLevelStr(lm->CurLvSourceID());
    GameAnalyticMgr::AwardVideo(EnumName(AwardAdType::line), EAdAnaState::clickbtn, level);
    // The callbacks hold this handle instead of a raw pointer, and the delayed one tests it before
    // granting.
    engine::Ref<LineStateManager> self = this;
    ads->ShowIncentivizedAd(
        AwardAdParam::Game_Line,
        [self](const std::string& awardType) {
            if (awardType != EnumName(AwardAdType::line)) return;
            // Granted one frame after the advertisement's result, never inside its callback.
            Scheduler::Instance().AddFrame(1, false, Scheduler::OnScheduler([self] {
                if (LineStateManager* line = self.Get()) line->GrantLineAd();
            }));
        },
        AwardAdType::line, level, true);
}

// The rental starts even without a level manager; only the analytics report needs one.
void LineStateManager::GrantLineAd() {
    StartTimer(_countTimerMax);
    if (LevelManager* lm = LevelManager::Instance())
        GameAnalyticMgr::Prop_Skill_Get(ESkillType::line, ESkillGetWay::ads, lm->CurLvSourceID());
}

void LineStateManager::SetTimerTxt(engine::ui::Text* txt, engine::ui::Image* img) {
    _timerTxt = txt;
    _timerImg = img;
    // A countdown resumed before the label was handed over could not be displayed then, so the
    // current value is written now.
    if (_countTimer0 > 0) SetTimerTxt(GetTimerString(_countTimer0));
}

void LineStateManager::SetTimerTxt(const std::string& txt) {
    engine::ui::Text* label = _timerTxt.Get();
    if (!label) return;
    label->SetText(txt);
    // The ring shows the share left: 15 of 60 seconds fills 0.25. The casts avoid integer
    // division, and a maximum of 0 gives an empty ring. Without a label the ring is not updated
    // either.
    if (engine::ui::Image* ring = _timerImg.Get())
        ring->SetFillAmount(_countTimerMax > 0 ? static_cast<float>(_countTimer0) / static_cast<float>(_countTimerMax)
                                               : 0.0f);
}

std::string LineStateManager::GetTimerString(int timer) { return std::to_string(timer); }

}  // namespace GameLogic
