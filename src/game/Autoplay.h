#pragma once
#include <map>
#include <optional>
#include <string>

#include "game/AdOverlayDismisser.h"
#include "game/ShotDriver.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "level/Solution.h"
#include "level/ELevelState.h"
#include "level/LevelID.h"

class UIBase;
class UIManager;

namespace engine {
class Scene;
}

namespace carom {

// The demo mode and end-to-end test: plays the stored solutions level after level through the real
// input path and prints one line per level, "level G-S: won in K shots" or "level G-S: lost".
// It acts only as a player can: it taps the home menu to start, shoots by touch, taps the win
// screen's continue button, the game-over screen's restart button and the skin offer's decline
// button once it shows, and gives up a level that has no solution or does not end with the back
// key and the pause overlay's restart. After `levels` levels (or every packaged level) it asks
// the scene to quit; ExitCode() is 0 only if every level was won.
class Autoplay {
public:
    Autoplay(engine::Scene& scene, int levels);
    ~Autoplay();

    // Once per frame, after the input's BeginFrame() and before the scene steps.
    void BeforeFrame();
    // Plays `solution` for its level instead of the stored one (the solver tries candidates).
    void OverrideSolution(Solution solution) { _override = std::move(solution); }
    // No per-level lines on stdout.
    void SetQuiet(bool quiet) { _quiet = quiet; }
    int Played() const { return _played; }
    int Lost() const { return _lost; }
    // The first level that was lost or given up, if any.
    const std::optional<GameLogic::LevelID>& FirstLost() const { return _firstLost; }
    // Frames the bot waits at the menu before it starts the game (the level tools wait the same).
    static constexpr int FramesBeforeStart = 30;
    // Frames a result screen or the skin offer is up before the bot taps it (a player reads it).
    static constexpr int FramesBeforeTap = 20;
    // Frames of play after which the bot gives a level up (back key, pause, restart).
    static constexpr int MaxFramesPerLevel = 60 * 120;

    int ExitCode() const { return _lost > 0 || _played == 0 ? 1 : 0; }

private:
    void OnLevelStateChange(GameLogic::ELevelState state);
    void OnLevelLoadFailed(GameLogic::LevelID level);
    // Touch 0 down now, up on the next frame: at a point of the UI (top-left origin, UI units)...
    void Tap(engine::Vector2 uiPoint);
    // ... or of Input's screen (pixels, bottom-left origin).
    void TouchAt(engine::Vector2 screenPoint);
    // Taps the button at `path` below the screen's object when it is shown and can be pressed,
    // after the screen has been up FramesBeforeTap frames; true while the screen is being handled.
    bool HandleScreen(const char* screen, const char* buttonName);
    // The manager's screen `name` (a screen class's NAME), looked up once per screen.
    UIBase* Screen(UIManager* ui, const char* name);
    void Finish(bool won);
    void LoadSolutionFor(GameLogic::LevelID source);

    engine::Scene& _scene;
    ShotDriver _driver;
    AdOverlayDismisser _ads;
    int _levels;
    int _played = 0;
    int _lost = 0;
    std::optional<GameLogic::LevelID> _firstLost;
    bool _started = false;
    bool _subscribed = false;
    int _framesSinceStart = 0;
    std::optional<GameLogic::LevelID> _loaded;
    GameLogic::LevelID _playing;
    int _diamondsLaidOut = -1;
    bool _reported = false;
    uint32_t _seed = 1;
    bool _unplayable = false;
    bool _quiet = false;
    std::optional<Solution> _override;
    int _levelFrames = 0;
    std::optional<engine::Vector2> _release;  // input point of a tap to release this frame
    int _screenFrames = 0;                    // frames the screen being handled has been up
    bool _givingUp = false;                   // back key pressed, pause restart to tap
    std::map<const char*, engine::Ref<UIBase>> _screens;  // by the address of a screen's NAME
    engine::Ref<UIManager> _screensOf;                    // the manager they belong to
};

}  // namespace carom
