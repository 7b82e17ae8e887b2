#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "support/RunProcess.h"

namespace fs = std::filesystem;

// The demo mode is the end-to-end test of the whole game: every shipped level is played from the
// start of the game through the real input path, level after level, and won.
TEST(Autoplay, WinsEveryShippedLevelInOneRun) {
    fs::path save = fs::temp_directory_path() / ("carom-autoplay-" + std::to_string(::getpid()));
    fs::remove_all(save);
    auto r = RunProcess(std::string(CAROM_BINARY_PATH) + " --autoplay --headless --levels 30 --save-dir " + save.string() +
                        " 2>/dev/null");
    std::istringstream lines(r.out);
    std::string line;
    int won = 0;
    std::string lost;
    while (std::getline(lines, line)) {
        if (line.find(": won in ") != std::string::npos) ++won;
        if (line.find(": lost") != std::string::npos) lost += line + "\n";
    }
    EXPECT_EQ(won, 30) << r.out;
    EXPECT_TRUE(lost.empty()) << lost;
    EXPECT_EQ(r.code, 0);
    fs::remove_all(save);
}
