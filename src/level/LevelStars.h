#pragma once
#include <optional>
#include <string>
#include <unordered_map>

#include "foundation/MonoSingleton.h"
#include "level/LevelID.h"

namespace GameLogic {

class ControlPlayer;

// The outcome of one won level, as the level-complete flourish shows it.
struct StarResult {
    LevelID level;             // the source level (the layout the par belongs to)
    int par = 0;               // shots of the stored solution; 0: the level has no par
    int shots = 0;             // shots fired in this play of the level (a revive keeps counting)
    int stars = 0;             // 0 (no par) or 1..3
    int previousBest = 0;      // best stars stored before this win, 0 when none
    bool diamondLevel = false;
    int diamonds = 0;          // diamond levels: collected, and laid out at the start
    int diamondsLaidOut = 0;

    int Best() const { return stars > previousBest ? stars : previousBest; }
    // Improved on a stored result (a first result is not called a new best).
    bool NewBest() const { return previousBest > 0 && stars > previousBest; }
};

// Par and stars. A level's par is the shot count of its stored solution
// ("Solutions/Level_G_S.json" through the resource roots, read with carom::Solution); a level
// without one (or with an unreadable one) has no par and earns no stars, with one warning.
//
// Ordinary levels: won within par three stars, one shot over par two, otherwise one.
// Diamond levels are played with one ball and always end as a win, so they are rated by the
// diamonds collected: all of them three stars, at least half two, otherwise one (a diamond
// level without a diamond path falls back to the shot rule).
//
// The best result per source level is stored at the moment it rises, under
// "key_LevelStars_G_S" (an integer 1..3), and never lowered. A stored value that is not a whole
// number in 1..3 is deleted with a warning naming the key (the level then counts as unrated).
//
// The level manager drives it: LevelStarted when a level starts (a fresh play: shots from 0),
// LevelWon when it is won, before OnLevelCompleted is raised, so that the HUD's flourish finds
// LastResult() set. Shots are counted from ControlPlayer::OnAddForceEvnt (a multi-ball shot is
// one shot).
class LevelStars : public MonoSingleton<LevelStars> {
public:
    static constexpr int MaxStars = 3;

    static std::string KeyFor(LevelID source);
    static int StarsFor(int shots, int par);
    static int DiamondStars(int collected, int laidOut);
    // Shots of the stored solution of `source`; 0 with a warning when there is none or it is bad.
    static int LoadPar(LevelID source);

    void Init() override;
    void OnDestroy() override;

    void LevelStarted(LevelID source, bool diamondLevel);
    // `diamonds`: the diamonds collected in this level.
    void LevelWon(int diamonds);

    // Best stars stored for `source` (validated; 0 when none).
    int BestStars(LevelID source) const;
    // The level in play (since the last LevelStarted).
    LevelID Level() const { return _level; }
    bool HasLevel() const { return _hasLevel; }
    int Par() const { return _par; }
    int Shots() const { return _shots; }
    int CurrentBest() const { return _best; }
    const std::optional<StarResult>& LastResult() const { return _last; }

private:
    void OnShot();
    void Subscribe();

    engine::Ref<ControlPlayer> _player;
    std::unordered_map<LevelID, int> _parCache;
    LevelID _level;
    bool _hasLevel = false;
    bool _diamondLevel = false;
    int _par = 0;
    int _shots = 0;
    int _best = 0;
    int _diamondsLaidOut = 0;
    std::optional<StarResult> _last;
};

}  // namespace GameLogic
