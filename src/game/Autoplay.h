#pragma once
#include <map>
#include <optional>
#include <string>

#include "game/AdOverlayDismisser.h"
#include "game/ShotDriver.h"
#include "game/Solution.h"
#include "level/ELevelState.h"
#include "level/LevelID.h"

namespace engine {
class Scene;
}

namespace carom {

// The demo mode and end-to-end test: plays the stored solutions level after level through the real
// input path and prints one line per level, "level G-S: won in K shots" or "level G-S: lost".
// A lost level is skipped. After `levels` levels (or every packaged level) it asks the scene to
// quit; ExitCode() is 0 only if every level was won.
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
    // Frames the bot waits at the menu before it starts the game (the level tools wait the same).
    static constexpr int FramesBeforeStart = 30;

    int ExitCode() const { return _lost > 0 || _played == 0 ? 1 : 0; }

private:
    void OnLevelStateChange(GameLogic::ELevelState state);
    void Finish(bool won);
    void LoadSolutionFor(GameLogic::LevelID source);

    engine::Scene& _scene;
    ShotDriver _driver;
    AdOverlayDismisser _ads;
    // The in-game skin offer: declined by its button once it shows, as a player would (touch 0
    // down in one frame, up in the next). True while the offer is up.
    bool DeclineSkinOffer();
    bool _declinePressed = false;
    engine::Vector2 _declineAt;
    int _levels;
    int _played = 0;
    int _lost = 0;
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
    static constexpr int MaxFramesPerLevel = 60 * 120;
};

}  // namespace carom
