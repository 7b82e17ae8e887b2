#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/RunProcess.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;

// The demo mode is the end-to-end test of the whole game: shipped levels are played from the
// start of the game through the real input path, level after level, and won. The bot only taps:
// it starts from the home menu and goes on from every diamond level through the win screen's
// continue button (nothing else moves a finished diamond level on), so a run passes the diamond
// levels through the real win screen.
//
// Headless, the run plays every shipped level. In a window (under Xvfb) the game runs in real time,
// so it plays the first two groups (a diamond level and a group change among them) and must play
// them exactly as the headless game does: the same levels won in the same shots.
namespace {

int ShippedLevelCount() {
    int n = 0;
    for (auto& e : fs::directory_iterator(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/Level"))
        if (e.path().extension() == ".json") ++n;
    return n;
}

struct DemoRun {
    std::vector<std::string> won;  // "level G-S: won in N shots (state HASH)", in play order
    std::string lost;
    std::string out;
    int code = -1;
};

DemoRun Demo(bool windowed, int levels) {
    fs::path save = fs::temp_directory_path() / ("carom-autoplay-" + std::to_string(::getpid()) +
                                                 (windowed ? "-windowed" : "-headless"));
    fs::remove_all(save);
    auto r = RunProcess(std::string(CAROM_BINARY_PATH) + " --autoplay " + (windowed ? "" : "--headless ") +
                        "--levels " + std::to_string(levels) + " --save-dir " + save.string() + " 2>/dev/null");
    fs::remove_all(save);
    DemoRun d;
    d.out = r.out;
    d.code = r.code;
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        if (line.find(": won in ") != std::string::npos) d.won.push_back(line);
        if (line.find(": lost") != std::string::npos) d.lost += line + "\n";
    }
    return d;
}

// "level G-S: won in N shots", without the end state.
std::vector<std::string> Shots(const std::vector<std::string>& won) {
    std::vector<std::string> out;
    for (const std::string& line : won) out.push_back(line.substr(0, line.find(" (state ")));
    return out;
}

// Level "G-S" -> the end state of a line ending in "(state HASH)".
void AddState(std::map<std::string, std::string>& out, const std::string& level, const std::string& line) {
    size_t at = line.find("(state ");
    if (at != std::string::npos) out[level] = line.substr(at + 7, line.find(')', at) - at - 7);
}

}  // namespace

TEST(AutoplayRun, HeadlessWinsEveryShippedLevelInOneRun) {
    const int levels = ShippedLevelCount();
    ASSERT_GT(levels, 0);
    DemoRun d = Demo(false, levels);
    EXPECT_EQ(static_cast<int>(d.won.size()), levels) << d.out;
    EXPECT_TRUE(d.lost.empty()) << d.lost;
    EXPECT_EQ(d.code, 0);
}

TEST(AutoplayRun, WindowedPlaysTheFirstGroupsAsHeadlessDoes) {
    testsupport::Xvfb display;
    if (!display.Ok()) GTEST_SKIP() << display.Error();
    const int levels = std::min(10, ShippedLevelCount());
    DemoRun windowed = Demo(true, levels);
    EXPECT_EQ(static_cast<int>(windowed.won.size()), levels) << windowed.out;
    EXPECT_TRUE(windowed.lost.empty()) << windowed.lost;
    EXPECT_EQ(windowed.code, 0);
    DemoRun headless = Demo(false, levels);
    // Real-time frames step the physics at other moments than headless frames, so only the shots
    // are compared.
    EXPECT_EQ(Shots(windowed.won), Shots(headless.won)) << "a window must not change how the game plays";
}

// A level plays the same wherever it comes: reached after every level before it (moved along the
// table, after ads and waits) it ends in exactly the state it ends in when replayed on its own.
TEST(AutoplayRun, EveryLevelEndsAsWhenPlayedAlone) {
    const int levels = ShippedLevelCount();
    DemoRun d = Demo(false, levels);
    std::map<std::string, std::string> chained, alone;
    for (const std::string& line : d.won) AddState(chained, line.substr(6, line.find(':') - 6), line);
    auto r = RunProcess(std::string(CAROM_BINARY_PATH) + " level replay " +
                        (fs::path(CAROM_SOURCE_DATA_DIR) / "Solutions").string() + " 2>/dev/null");
    std::istringstream lines(r.out);
    std::string line;
    while (std::getline(lines, line)) {
        size_t name = line.find("Level_");
        if (name == std::string::npos || line.find(": won in ") == std::string::npos) continue;
        std::string level = line.substr(name + 6, line.find(".json") - name - 6);
        std::replace(level.begin(), level.end(), '_', '-');
        AddState(alone, level, line);
    }
    ASSERT_EQ(static_cast<int>(alone.size()), levels) << r.out;
    EXPECT_EQ(chained, alone);
}
