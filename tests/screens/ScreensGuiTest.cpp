// GUI test: the real game in a window under Xvfb, driven with real pointer events (xdotool) as a
// player would. Screenshots of the menu and of the settings panel stay in <build>/artifacts/.
#include <gtest/gtest.h>
#include <signal.h>
#include <stb_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "support/GameWindowTest.h"

namespace {

namespace fs = std::filesystem;

// The window: a third of the 1080 x 1920 reference, so reference pixels / 3 are window pixels.
constexpr int WinW = 360, WinH = 640;
constexpr float Scale = 1.0f / 3.0f;

using testsupport::Shot;

bool Orange(int r, int g, int b) {
    return r > 230 && g > 110 && g < 170 && b < 100;
}
bool White(int r, int g, int b) {
    return r > 245 && g > 245 && b > 245;
}

class ScreensGui : public testsupport::GameWindowTest {
protected:
    ScreensGui() : GameWindowTest("screens-gui", WinW, WinH, Scale) {}
    void Start() { ASSERT_TRUE(window->Start()) << "the game window did not appear"; }
    void Stop() { window->Stop(); }
    Shot Capture(const std::string& artifact = "") { return window->Capture(artifact); }
    std::string Pref(const std::string& key) { return window->Pref(key); }
    // The orange "tap to play" pill of the menu (bottom centre, above the banner).
    static int PillPixels(const Shot& s) { return s.Count(100, 430, 260, 510, Orange); }
    // The white drop-down panel below the gear (top left).
    static int PanelPixels(const Shot& s) { return s.Count(10, 75, 65, 240, White); }
};

TEST_F(ScreensGui, MenuAndSettingsPlayLikeAGame) {
    Start();
    Shot menu = Capture("screens_menu.png");
    ASSERT_EQ(menu.width, WinW);
    EXPECT_GT(PillPixels(menu), 1500) << "the menu is not on screen";
    EXPECT_LT(PanelPixels(menu), 50) << "the settings panel starts open";

    // The menu's vibration switch (bottom left, above the banner) switches and does not start the game.
    Tap(120, 1920 - 280);
    EXPECT_EQ(Pref("key_VibatorState"), "0");
    EXPECT_GT(PillPixels(Capture()), 1500) << "a tap on the vibration toggle started the game";

    // The gear opens its panel; a switch in it keeps it open.
    Tap(110, 110);
    Shot panel = Capture("screens_settings.png");
    EXPECT_GT(PanelPixels(panel), 1500) << "the gear did not open the panel";
    Tap(110, 200 + 268);  // sound
    EXPECT_EQ(Pref("key_soundstate"), "0");
    EXPECT_GT(PanelPixels(Capture()), 1500) << "a tap on a switch closed the panel";

    // A tap outside every control closes the panel and, the menu being up, starts the game.
    Tap(540, 960);
    Shot playing = Capture("screens_playing.png");
    EXPECT_LT(PanelPixels(playing), 300) << "a tap outside did not close the panel";
    EXPECT_LT(PillPixels(playing), 100) << "a tap on the menu did not start the game";

    // Sound off survives a restart.
    Stop();
    EXPECT_EQ(Pref("key_soundstate"), "0");
}

}  // namespace
