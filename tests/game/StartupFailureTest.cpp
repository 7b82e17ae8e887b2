#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
// of 0-1 whose pins are sealed in a box of walls has no solution, though the shipped 0-1 has one.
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
    // The box closes round the shipped pins, 0.75 clear of their centres (a pin's radius is 0.35).
    double x0 = 1e9, x1 = -1e9, z0 = 1e9, z1 = -1e9;
    for (const auto& child : doc["root"]["children"])
        if (child.value("prefab", "") == "Prefabs/Props/Target") {
            double x = child["position"][0].get<double>(), z = child["position"][2].get<double>();
            x0 = std::min(x0, x), x1 = std::max(x1, x), z0 = std::min(z0, z), z1 = std::max(z1, z);
        }
    ASSERT_LT(x0, x1 + 1) << "no pins in the shipped 0-1";
    const double t = 1.0;  // thick enough that a ball at the speed cap cannot tunnel through
    x0 -= 0.75 + t / 2, x1 += 0.75 + t / 2, z0 -= 0.75 + t / 2, z1 += 0.75 + t / 2;  // wall centre lines
    double cx = (x0 + x1) / 2, cz = (z0 + z1) / 2, w = x1 - x0 + t, d = z1 - z0 + t;
    for (const auto& seal : {wall("SealN", cx, z1, w, t), wall("SealS", cx, z0, w, t), wall("SealE", x1, cz, t, d),
                             wall("SealW", x0, cz, t, d)})
        doc["root"]["children"].push_back(seal);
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
