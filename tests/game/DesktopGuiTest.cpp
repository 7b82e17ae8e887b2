// GUI test: the windowed game as the desktop sees it: its window carries the application icon, and
// F12 screenshots are named by date and time, pressed twice in one second without overwriting.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstdio>
#include <regex>

#include "platform/app/WindowedRunner.h"
#include "platform/store/KeyValueStore.h"
#include "support/GameWindow.h"
#include "support/Xvfb.h"

namespace fs = std::filesystem;

TEST(DesktopGui, WindowIconAndF12ScreenshotsThatNeverOverwrite) {
    testsupport::Xvfb display;
    ASSERT_TRUE(display.Ok()) << display.Error();
    fs::path save = fs::temp_directory_path() / ("carom-desktop-gui-" + std::to_string(getpid()));
    fs::remove_all(save);
    testsupport::GameWindow game(save, 270, 480);
    ASSERT_TRUE(game.Start());

    std::string icon = testsupport::Shell("xprop -id " + game.WindowId() + " -f _NET_WM_ICON 32c _NET_WM_ICON 2>/dev/null | head -c 200");
    EXPECT_NE(icon.find("_NET_WM_ICON(CARDINAL) = 256, 256, "), std::string::npos) << icon;

    game.Key("F12");
    game.Key("F12");
    std::vector<std::string> names;
    auto list = [&] {
        names.clear();
        std::error_code ec;
        for (auto& e : fs::directory_iterator(save / "screenshots", ec)) names.push_back(e.path().filename().string());
        return names.size() >= 2;
    };
    testsupport::WaitFor(list, 15.0);  // slow under sanitizers
    testsupport::Sleep(0.5);
    list();
    ASSERT_EQ(names.size(), 2u);
    static const std::regex kName(R"(carom-\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d(-\d+)?\.png)");
    for (auto& n : names) EXPECT_TRUE(std::regex_match(n, kName)) << n;
    game.Stop();
    fs::remove_all(save);
}

// The window as a desktop player expects it: Alt+Enter toggles fullscreen, Ctrl+Q quits, and the
// next start comes back at the remembered size, shrunk to fit the display's usable area.
TEST(DesktopGui, AltEnterCtrlQAndTheRememberedWindowFittedToTheDisplay) {
    testsupport::Xvfb display;  // 1280 x 1024
    ASSERT_TRUE(display.Ok()) << display.Error();
    fs::path save = fs::temp_directory_path() / ("carom-window-gui-" + std::to_string(getpid()));
    fs::remove_all(save);
    auto geometry = [](testsupport::GameWindow& g) {
        return testsupport::Shell("xdotool getwindowgeometry --shell " + g.WindowId() + " | grep -E 'WIDTH|HEIGHT' | tr '\\n' ' '");
    };
    {
        testsupport::GameWindow game(save, 270, 480);
        ASSERT_TRUE(game.Start());
        EXPECT_EQ(geometry(game), "WIDTH=270 HEIGHT=480 ");
        game.Key("alt+Return");  // fullscreen (a bare X server shows no change; the game records it)
        testsupport::Sleep(0.5);
        game.Key("ctrl+q");
        EXPECT_EQ(game.WaitForExit(15.0), 0) << "Ctrl+Q quits";
    }
    {
        auto store = engine::KeyValueStore::Open(save / "prefs.db");
        ASSERT_TRUE(store);
        EXPECT_EQ(store->GetInt("window_fullscreen", -1), 1) << "Alt+Enter went fullscreen, and that is remembered";
        EXPECT_EQ(store->GetInt("window_width"), 270) << "with the windowed size to come back to";
        EXPECT_EQ(store->GetInt("window_height"), 480);
        // Remembered larger than the display, windowed: the window keeps 9:16 and fits.
        store->SetInt("window_width", 1080);
        store->SetInt("window_height", 1920);
        store->SetInt("window_fullscreen", 0);
    }
    testsupport::GameWindow game(save, 0, 0);
    ASSERT_TRUE(game.Start());
    std::string g = geometry(game);
    int w = 0, h = 0;
    ASSERT_EQ(std::sscanf(g.c_str(), "WIDTH=%d HEIGHT=%d", &w, &h), 2) << g;
    EXPECT_LE(h, 1024);
    EXPECT_GT(h, 900);
    EXPECT_NEAR(static_cast<double>(w) / h, 9.0 / 16.0, 0.01) << g;
    game.Stop();
    fs::remove_all(save);
}

TEST(ScreenshotPath, TakenAndPendingNamesGetTheNextNumber) {
    fs::path dir = fs::temp_directory_path() / ("carom-shotname-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::time_t when = 1766550000;
    std::string first = engine::WindowedRunner::ScreenshotPath(dir, when, {});
    EXPECT_TRUE(std::regex_match(fs::path(first).filename().string(),
                                 std::regex(R"(carom-20\d\d-\d\d-\d\d_\d\d-\d\d-\d\d\.png)")))
        << first;
    std::ofstream(first).put('x');
    std::string second = engine::WindowedRunner::ScreenshotPath(dir, when, {});
    EXPECT_EQ(second, first.substr(0, first.size() - 4) + "-2.png");
    EXPECT_EQ(engine::WindowedRunner::ScreenshotPath(dir, when, {second}), first.substr(0, first.size() - 4) + "-3.png");
    EXPECT_NE(engine::WindowedRunner::ScreenshotPath(dir, when + 1, {}), first);
    fs::remove_all(dir);
}
