#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <unistd.h>

#include "support/RunProcess.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;

// The demo mode is the end-to-end test of the whole game: every shipped level is played from the
// start of the game through the real input path, level after level, and won. The bot only taps:
// it starts from the home menu and goes on from every diamond level through the win screen's
// continue button (nothing else moves a finished diamond level on), so passing all thirty levels
// in one run passes the six diamond levels through the real win screen. Run headless and in a
// window (under Xvfb), which must play the same.
class AutoplayRun : public ::testing::TestWithParam<bool /*windowed*/> {};

TEST_P(AutoplayRun, WinsEveryShippedLevelInOneRun) {
    std::unique_ptr<testsupport::Xvfb> display;
    if (GetParam()) {
        display = std::make_unique<testsupport::Xvfb>();
        if (!display->Ok()) GTEST_SKIP() << display->Error();
    }
    fs::path save = fs::temp_directory_path() /
                    ("carom-autoplay-" + std::to_string(::getpid()) + (GetParam() ? "-windowed" : "-headless"));
    fs::remove_all(save);
    auto r = RunProcess(std::string(CAROM_BINARY_PATH) + " --autoplay " + (GetParam() ? "" : "--headless ") +
                        "--levels 30 --save-dir " + save.string() + " 2>/dev/null");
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

INSTANTIATE_TEST_SUITE_P(HeadlessAndWindowed, AutoplayRun, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Windowed" : "Headless"; });
