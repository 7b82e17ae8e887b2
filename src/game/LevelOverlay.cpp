#include "game/LevelOverlay.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <fmt/format.h>
#include <unistd.h>

#include "platform/resources/Resources.h"

namespace carom {

namespace fs = std::filesystem;

LevelOverlay::LevelOverlay(const fs::path& fileRoot, const std::string& stem, const nlohmann::json& doc) {
    // A fresh directory of its own: a name made of the process id could meet one left behind by
    // an earlier process of the same id (killed before it cleaned up), with a stale link in it.
    std::string pattern = (fs::temp_directory_path() / "carom-level-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("a temporary level directory cannot be made in " +
                                                             fs::temp_directory_path().string());
    _dir = pattern;
    fs::create_directories(_dir / "Prefabs" / "Level");
    std::ofstream(_dir / "Prefabs" / "Level" / (stem + ".json")) << doc.dump(1);
    _previous = engine::Resources::Root();
    fs::path solutions = !fileRoot.empty() && fs::is_directory(fileRoot / "Solutions") ? fileRoot / "Solutions"
                                                                                         : _previous / "Solutions";
    std::error_code ec;
    fs::create_directory_symlink(fs::absolute(solutions), _dir / "Solutions", ec);
    std::vector<fs::path> roots{_dir};
    if (!fileRoot.empty()) roots.push_back(fileRoot);
    roots.push_back(_previous);
    engine::Resources::SetRoots(roots);
    engine::Resources::ClearCache();
}

LevelOverlay::~LevelOverlay() {
    engine::Resources::SetRoot(_previous);
    engine::Resources::ClearCache();
    std::error_code ec;
    fs::remove_all(_dir, ec);  // removes the link, not what it points to
}

fs::path LevelOverlay::DataRootOf(const fs::path& levelFile) {
    fs::path dir = fs::absolute(levelFile).parent_path();
    if (dir.filename() == "Level" && dir.parent_path().filename() == "Prefabs") return dir.parent_path().parent_path();
    return {};
}

}  // namespace carom
