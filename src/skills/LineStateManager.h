#pragma once
#include <string>

#include "foundation/MonoSingleton.h"
#include "level/ELevelState.h"
#include "platform/core/Event.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace GameLogic {

class LevelManager;

// Rents out the long trajectory line for GameParams.GMLineTime seconds. The first rental of an
// installation is free; every later one costs a rewarded advertisement (place "game_line", award
// type line). The countdown ticks once a second, the first tick at once, and only counts while
// "GameUI" is open, "GameOverUI" is not and no advertisement is on screen. The seconds left are
// persisted at every start, counted tick and stop, so a rental goes on after a restart of the app.
// Once the count reaches 0 the line stays on until the level's state next changes.
//
// Persisted: "key_LineStateManagerNewUser1" (1 once the free rental is taken),
// "key_LineStateRemainTimer" (seconds left; a stored value that is not an integer in
// [0, GMLineTime] is clamped into that range, or reset to 0, with a warning).
class LineStateManager : public MonoSingleton<LineStateManager> {
public:
    static inline const std::string key_LineStateManagerNewUser = "key_LineStateManagerNewUser1";
    static inline const std::string key_RemainTimer = "key_LineStateRemainTimer";

    bool IsAvailable = false;
    bool NewUse = false;
    // Raised when a rental switches the line on and when the line is switched off.
    engine::Event<> OnAvailableChange;

    void OnDestroy() override;

    // Start-up, last of the managers: rental length, free-use flag, the stored countdown (resumed
    // when seconds are left), the level-state subscription. Calling it again starts over.
    void Initialize();
    void LoadCountDownTimer();
    void SaveCountDownTimer();
    void StartTimer(int timer);
    void EndTimer();
    // One tick of the countdown (skipped while an ad plays, off the HUD or on the game-over
    // screen).
    void CountDownTimer();
    void OnLevelStateChange(ELevelState state);
    // The HUD's line button.
    void ClickSeeAD();
    // The HUD hands over its countdown label and ring (either may be null).
    void SetTimerTxt(engine::ui::Text* txt, engine::ui::Image* img);
    void SetTimerTxt(const std::string& txt);
    static std::string GetTimerString(int timer);

    // Seconds left of the rental.
    int CountTimer() const { return _countTimer0; }
    int CountTimerMax() const { return _countTimerMax; }
    // True while the countdown's ticks are scheduled.
    bool IsCounting() const { return _counting; }

private:
    void Tick();
    void StopTicks();
    bool IsAdOnScreen() const;
    void RequestLineAd();
    void GrantLineAd();
    void Unsubscribe();

    int _countTimerMax = 0;
    int _countTimer0 = 0;
    float _nextTickTime = 0.0f;
    bool _counting = false;
    bool _subscribed = false;
    engine::Ref<LevelManager> _levelManager;
    engine::Ref<engine::ui::Text> _timerTxt;
    engine::Ref<engine::ui::Image> _timerImg;
};

}  // namespace GameLogic
