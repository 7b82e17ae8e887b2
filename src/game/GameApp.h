#pragma once
#include <optional>
#include <string>
#include <vector>

#include "level/LevelID.h"
#include "platform/app/AppOptions.h"
#include "platform/time/WallClock.h"

namespace carom {

// The game's command line on top of the engine's flags:
//   carom [engine flags] [--level G-S] [--save-dir DIR] [--autoplay [--levels N]]
//         [--ads-fill 0|1|RATE] [--analytics-log FILE] [--date YYYY-MM-DD]
//   carom level check|replay [FILE|DIR...] | level solve [--output DIR] [FILE|DIR...]
//   carom skins check | skins sheet OUT.png
//   carom prefs get KEY | prefs delete KEY
struct GameOptions {
    engine::AppOptions app;
    std::optional<GameLogic::LevelID> level;  // designers' test mode: start on this source level
    std::string saveDir;                      // default: $XDG_DATA_HOME/carom or ~/.local/share/carom
    bool autoplay = false;
    int autoplayLevels = -1;  // -1: every packaged level
    std::optional<float> adsFill;             // the ad network's fill rate for this run, 0..1
    std::string analyticsLog;                 // every analytics event as a JSON line
    std::optional<engine::WallClock::Date> date;  // today's date for this run
    std::vector<std::string> command;  // "level check ..." / "prefs get KEY"
    std::string output;                // level solve: the directory solutions are written to
    bool help = false;
    bool version = false;

    static const char* Usage();

    // False with a one-line error naming the flag.
    static bool Parse(int argc, const char* const* argv, GameOptions& out, std::string& error);
};

class GameApp {
public:
    static int Main(int argc, char** argv);
};

}  // namespace carom
