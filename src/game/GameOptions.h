#pragma once
#include <optional>
#include <string>
#include <vector>

#include "level/LevelID.h"
#include "platform/app/AppOptions.h"
#include "platform/time/WallClock.h"

namespace carom {

// What `carom`'s command line asks for (CommandLine reads it; `carom --help` describes it):
// a game with the engine's and the game's flags, or one of the tool commands
//   level check|solve|replay|stats|sheet|picture, skins check|sheet, prefs list|get|delete|reset.
struct GameOptions {
    engine::AppOptions app;
    std::optional<GameLogic::LevelID> level;  // designers' test mode: start on this source level
    std::string saveDir;                      // default: $XDG_DATA_HOME/carom or ~/.local/share/carom
    bool autoplay = false;
    int autoplayLevels = -1;  // -1: every packaged level
    std::optional<float> adsFill;             // the ad network's fill rate for this run, 0..1
    std::string analyticsLog;                 // every analytics event as a JSON line
    std::optional<engine::WallClock::Date> date;  // today's date for this run
    bool physicsTime = false;  // --physics-time: at exit, the CPU time Bullet's steps took

    // The tool command, empty for a game: {"level", "check"}, {"prefs", "get"}, ...
    std::vector<std::string> command;
    std::vector<std::string> paths;  // level check|solve|replay|stats|sheet: level files and folders
    std::string output;              // level solve: the directory solutions are written to
    std::string image;               // level sheet|picture, skins sheet: the PNG to write
    std::string levelFile;           // level picture: the level to photograph
    std::string key;                 // prefs get|delete: the stored key
    bool json = false;               // level stats: one JSON object a line
    bool check = false;              // level stats: exit 1 when a level fails
    bool fast = false;               // level stats: no search and no proofs
    std::optional<int> jobs;         // level solve|stats|sheet: parallel workers
    std::string bands;               // level stats: the difficulty bands file

    bool help = false;     // --help: print `helpText` (the selected command's help) and exit 0
    std::string helpText;
    bool version = false;

    // Reads main's arguments. False with a one-line error (no program name, no newline) naming
    // the flag or the command.
    static bool Parse(int argc, const char* const* argv, GameOptions& out, std::string& error);
};

}  // namespace carom
