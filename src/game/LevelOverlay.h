#pragma once
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace carom {

// Lays a level document over the data roots for the life of the object, so that the game plays
// it as "Prefabs/Level/<stem>": a temporary root holding only that file comes first, then the
// level file's own data root (when it has one), then the roots as they were. The temporary root's
// "Solutions" links to the file root's solutions, or the previous first root's, since the game
// reads stored solutions below the first root. The destructor restores the previous first root as
// the only root and removes the temporary one.
class LevelOverlay {
public:
    LevelOverlay(const std::filesystem::path& fileRoot, const std::string& stem, const nlohmann::json& doc);
    ~LevelOverlay();
    LevelOverlay(const LevelOverlay&) = delete;
    LevelOverlay& operator=(const LevelOverlay&) = delete;

    // The data root a level file lies in (".../Prefabs/Level/FILE" -> "..."), or empty.
    static std::filesystem::path DataRootOf(const std::filesystem::path& levelFile);

private:
    std::filesystem::path _dir;
    std::filesystem::path _previous;
};

}  // namespace carom
