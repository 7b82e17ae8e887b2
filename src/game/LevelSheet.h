#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include "platform/app/AppOptions.h"

namespace carom {

// `carom level sheet OUT.png [FILE|DIR...]`: a contact sheet of levels, each rendered by the game
// itself in a window and taken after play begins, with "G-S Title" under it; ten pictures a row
// (two groups of five). `carom level picture FILE OUT.png` takes one such picture; the sheet runs
// one picture process per level, a few at a time, since the game's singletons allow one game per
// process, and then composes the pictures.
//
// A picture: the game starts on the level in its designers' test mode, on a throw-away in-memory
// store (the player's progress is never touched), with the engine's random seeded with 1. The
// autoplay bot taps the home menu as a player would; PictureFrames frames after the level starts
// playing, before the first shot is aimed, the frame is written.
class LevelSheet {
public:
    static constexpr int PictureWidth = 540;
    static constexpr int PictureHeight = 960;
    static constexpr int CellWidth = 216;   // the picture scaled by 0.4
    static constexpr int CellHeight = 384;
    static constexpr int LabelHeight = 34;
    static constexpr int Columns = 10;
    static constexpr int Gap = 8;        // between cells
    static constexpr int GroupGap = 24;  // between the two groups of a row
    static constexpr int PictureFrames = 12;

    // Takes one picture; returns the process exit code, errors on stderr.
    static int Picture(engine::AppOptions app, const std::filesystem::path& levelFile, const std::string& out);
    // Takes a picture of every level in `args` (files or directories; default: the shipped levels)
    // and writes the sheet to `out`. `exe` is this program, run once per level.
    static int Run(const std::string& exe, const engine::AppOptions& app, const std::string& out,
                   const std::vector<std::string>& args, int jobs);

    // The top-left pixel of cell `index` on the sheet.
    static std::pair<int, int> CellOrigin(size_t index);
};

}  // namespace carom
