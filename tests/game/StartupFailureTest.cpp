#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "support/RunProcess.h"

namespace fs = std::filesystem;

namespace {

// A data root that links to the shipped data except the files named in `leaveOut` (paths
// relative to the data root), so a test can take one table or level away.
class PartialData {
public:
    PartialData(const std::string& name, std::set<std::string> leaveOut)
        : root(fs::temp_directory_path() / ("carom-partial-" + name + "-" + std::to_string(::getpid()))),
          _leaveOut(std::move(leaveOut)) {
        fs::remove_all(root);
        Mirror(CAROM_SOURCE_DATA_DIR, root, "");
        save = root.string() + "-save";
        fs::remove_all(save);
    }
    ~PartialData() {
        fs::remove_all(root);
        fs::remove_all(save);
    }
    fs::path root;
    fs::path save;

private:
    // Links whole entries, and descends only into folders that hold something left out.
    void Mirror(const fs::path& from, const fs::path& to, const std::string& rel) {
        fs::create_directories(to);
        for (auto& e : fs::directory_iterator(from)) {
            std::string r = rel.empty() ? e.path().filename().string() : rel + "/" + e.path().filename().string();
            if (_leaveOut.count(r)) continue;
            bool holds = false;
            for (auto& l : _leaveOut) holds = holds || l.rfind(r + "/", 0) == 0;
            if (holds) Mirror(e.path(), to / e.path().filename(), r);
            else fs::create_symlink(e.path(), to / e.path().filename());
        }
    }
    std::set<std::string> _leaveOut;
};

std::string Carom(const PartialData& d) {
    return std::string("timeout 120 ") + CAROM_BINARY_PATH + " --data " + d.root.string() + " --save-dir " + d.save.string();
}

}  // namespace

// The bot reads the level count from the tables only once start-up has loaded them.
TEST(StartupFailure, AutoplayOfEveryLevelDoesNotAbortOnItsFirstFrames) {
    fs::path save = fs::temp_directory_path() / ("carom-autoplay-frames-" + std::to_string(::getpid()));
    auto r = RunProcess(std::string("timeout 120 ") + CAROM_BINARY_PATH + " --headless --autoplay --frames 5 --save-dir " +
                        save.string() + " 2>&1");
    EXPECT_EQ(r.code, 1) << "no level played in 5 frames, which is a failed demo, not a crash:\n" << r.out;
    EXPECT_EQ(r.out.find("terminate"), std::string::npos) << r.out;
    fs::remove_all(save);
}

// Failures the game cannot recover from end it with one line and exit 1 instead of running on.
TEST(StartupFailure, AMissingTableOrFirstLevelEndsTheGameWithOneLine) {
    {
        PartialData d("table", {"Config/GameParams.csv"});
        auto r = RunProcess(Carom(d) + " --headless 2>&1");
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("carom: data/Config/GameParams.csv: cannot be loaded"), std::string::npos) << r.out;
    }
    {
        PartialData d("level", {});
        auto r = RunProcess(Carom(d) + " --headless --level 99-1 2>&1");
        EXPECT_EQ(r.code, 1) << r.out;
        EXPECT_NE(r.out.find("carom: level 99-1 could not be loaded"), std::string::npos) << r.out;
    }
}

// In play, a level that cannot be loaded is skipped; the bot counts it as lost and goes on.
TEST(StartupFailure, AutoplaySkipsALevelThatCannotBeLoadedAndCountsItLost) {
    PartialData d("skip", {"Prefabs/Level/Level_0_2.json"});
    auto r = RunProcess(Carom(d) + " --headless --autoplay --levels 3 2>/dev/null");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("level 0-1: won"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level 0-2: lost (cannot be loaded)"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("level 0-3: "), std::string::npos) << "play goes on after the skip:\n" << r.out;
}

// Without a display SDL can pick a video driver that shows nothing; the game refuses it instead of
// running an invisible window forever.
TEST(StartupFailure, AVideoDriverThatShowsNothingIsRefusedUnlessHeadless) {
    fs::path save = fs::temp_directory_path() / ("carom-novideo-" + std::to_string(::getpid()));
    for (const char* driver : {"dummy", "offscreen"}) {
        auto r = RunProcess(std::string("env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=") + driver + " timeout 60 " +
                            CAROM_BINARY_PATH + " --frames 5 --save-dir " + save.string() + " 2>&1");
        EXPECT_EQ(r.code, 1) << driver << ": " << r.out;
        EXPECT_NE(r.out.find(std::string("carom: no display to open a window on (SDL's \"") + driver), std::string::npos)
            << r.out;
    }
    fs::remove_all(save);
}

// `level solve --output DIR` writes there and nowhere else.
TEST(StartupFailure, LevelSolveWritesToTheOutputDirectory) {
    fs::path out = fs::temp_directory_path() / ("carom-solve-out-" + std::to_string(::getpid()));
    fs::remove_all(out);
    fs::path shipped = fs::path(CAROM_SOURCE_DATA_DIR) / "Solutions/Level_0_1.json";
    auto before = fs::last_write_time(shipped);
    auto r = RunProcess(std::string("timeout 300 ") + CAROM_BINARY_PATH + " level solve --output " + out.string() + " " +
                        (fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/Level/Level_0_1.json").string() + " 2>/dev/null");
    EXPECT_EQ(r.code, 0) << r.out;
    EXPECT_TRUE(fs::exists(out / "Level_0_1.json")) << r.out;
    EXPECT_EQ(fs::last_write_time(shipped), before) << "the shipped solution is untouched";
    fs::remove_all(out);
}

// `level solve FILE` solves the layout in FILE, not the shipped level of the same number: a copy
// of 0-1 whose pin is sealed in a box of walls has no solution, though the shipped 0-1 has one.
TEST(StartupFailure, LevelSolveSolvesTheFileItIsGiven) {
    fs::path dir = fs::temp_directory_path() / ("carom-solve-file-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "out");
    nlohmann::json doc;
    {
        std::ifstream in(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/Level/Level_0_1.json");
        doc = nlohmann::json::parse(in);
    }
    auto wall = [](const char* name, double x, double z, double sx, double sz) {
        return nlohmann::json{{"name", name}, {"prefab", "Prefabs/Props/NormalWall"}, {"position", {x, -0.5, z}},
                              {"scale", {sx, 1.0, sz}}};
    };
    // The shipped pin stands at the origin.
    for (const auto& w : {wall("SealN", 0, 1.5, 3.6, 0.6), wall("SealS", 0, -1.5, 3.6, 0.6), wall("SealE", 1.5, 0, 0.6, 3.6),
                          wall("SealW", -1.5, 0, 0.6, 3.6)})
        doc["root"]["children"].push_back(w);
    std::ofstream(dir / "Level_0_1.json") << doc.dump();
    auto r = RunProcess(std::string("timeout 600 ") + CAROM_BINARY_PATH + " level solve --output " + (dir / "out").string() +
                        " " + (dir / "Level_0_1.json").string() + " 2>/dev/null");
    EXPECT_EQ(r.code, 1) << r.out;
    EXPECT_NE(r.out.find("no solution found"), std::string::npos) << r.out;
    EXPECT_FALSE(fs::exists(dir / "out/Level_0_1.json"));
    // Without --output a stray file's solution has nowhere to go.
    auto stray = RunProcess(std::string(CAROM_BINARY_PATH) + " level solve " + (dir / "Level_0_1.json").string() + " 2>/dev/null");
    EXPECT_EQ(stray.code, 1);
    EXPECT_NE(stray.out.find("give --output DIR"), std::string::npos) << stray.out;
    fs::remove_all(dir);
}
