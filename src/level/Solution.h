#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "level/LevelID.h"
#include "platform/input/ScriptedInput.h"

namespace carom {

// A stored way to win one level: the real input of each shot, as touch events whose frames count
// from 1 at the frame the shot begins. A shot begins `waitFrames` frames after the ball is ready to
// be aimed. The engine's random generator is seeded with `seed` when the level starts (it picks
// the diamond path and the cursor's tremble).
//
//   {"format": 1, "level": [G, S], "seed": 7, "waitFrames": 20,
//    "shots": [{"format": 1, "screen": [540, 960], "events": [...]}, ...]}
struct Solution {
    static constexpr int FormatVersion = 1;
    GameLogic::LevelID level;
    uint32_t seed = 1;
    int waitFrames = 20;
    std::vector<engine::ScriptedInput> shots;

    static std::filesystem::path PathFor(const std::filesystem::path& dataRoot, GameLogic::LevelID level);
    // The solution in `file`, or nullopt with a one-line error naming the file and the field.
    // While engine::Resources::KeepLoaded, a file read before and unchanged since (same
    // engine::FileStamp) is not read again.
    static std::optional<Solution> Load(const std::filesystem::path& file, std::string* error);
    bool Save(const std::filesystem::path& file, std::string* error) const;

private:
    static std::optional<Solution> Read(const std::filesystem::path& file, std::string* error);
};

}  // namespace carom
