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

#include "support/Xvfb.h"

namespace {

namespace fs = std::filesystem;

// The window: a third of the 1080 x 1920 reference, so reference pixels / 3 are window pixels.
constexpr int WinW = 360, WinH = 640;
constexpr float Scale = 1.0f / 3.0f;

std::string Shell(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 256> buf{};
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    int s = pclose(p);
    if (status) *status = s;
    return out;
}

void Sleep(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

bool WaitFor(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        Sleep(0.1);
    }
    return done();
}

struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> px;
    // Pixels in the window rect [x0, x1) x [y0, y1) (top-left origin) that `match`.
    int Count(int x0, int y0, int x1, int y1, const std::function<bool(int, int, int)>& match) const {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(height, y1); ++y)
            for (int x = std::max(0, x0); x < std::min(width, x1); ++x) {
                const unsigned char* c =
                    &px[(static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4];
                n += match(c[0], c[1], c[2]);
            }
        return n;
    }
};

bool Orange(int r, int g, int b) {
    return r > 230 && g > 110 && g < 170 && b < 100;
}
bool White(int r, int g, int b) {
    return r > 245 && g > 245 && b > 245;
}

class ScreensGui : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(display.Ok()) << display.Error();
        save = fs::temp_directory_path() / ("carom-screens-gui-" + std::to_string(getpid()));
        fs::remove_all(save);
        fs::create_directories(save);
    }
    void TearDown() override {
        Stop();
        fs::remove_all(save);
    }

    void Start() {
        std::string width = std::to_string(WinW), height = std::to_string(WinH), dir = save.string();
        _pid = fork();
        if (_pid == 0) {
            freopen("/dev/null", "w", stderr);
            execl(CAROM_BINARY_PATH, CAROM_BINARY_PATH, "--save-dir", dir.c_str(), "--width", width.c_str(),
                  "--height", height.c_str(), "--frames", "36000", static_cast<char*>(nullptr));
            _exit(127);
        }
        ASSERT_GT(_pid, 0);
        ASSERT_TRUE(WaitFor(
            [&] {
                _window = Shell("xdotool search --pid " + std::to_string(_pid) +
                                " --name '^Carom$' 2>/dev/null | head -1");
                while (!_window.empty() && (_window.back() == '\n' || _window.back() == ' '))
                    _window.pop_back();
                return !_window.empty();
            },
            20.0))
            << "the game window did not appear";
        Sleep(1.5);  // the first frames: start-up, the level, the screens
    }
    // Quits the way a window close does (SDL turns SIGTERM into a quit event).
    void Stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        int status = 0;
        bool exited = WaitFor([&] { return waitpid(_pid, &status, WNOHANG) == _pid; }, 10.0);
        if (!exited) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
        }
        _pid = -1;
    }
    // A click at reference pixels from the window's top-left corner.
    void Tap(float refX, float refY) {
        int x = static_cast<int>(refX * Scale), y = static_cast<int>(refY * Scale);
        Shell("xdotool mousemove --window " + _window + " " + std::to_string(x) + " " + std::to_string(y) +
              " click 1 2>/dev/null");
        Sleep(0.6);
    }
    Shot Capture(const std::string& artifact = "") {
        fs::path file = save / "shot.png";
        fs::remove(file);
        Shell("import -window " + _window + " " + file.string() + " 2>/dev/null");
        Shot s;
        int n = 0;
        stbi_set_flip_vertically_on_load(0);
        if (unsigned char* d = stbi_load(file.string().c_str(), &s.width, &s.height, &n, 4)) {
            s.px.assign(d, d + static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4);
            stbi_image_free(d);
        }
        if (!artifact.empty() && fs::exists(file)) {
            fs::path dir = fs::path(CAROM_BUILD_DIR) / "artifacts";
            fs::create_directories(dir);
            fs::copy_file(file, dir / artifact, fs::copy_options::overwrite_existing);
        }
        return s;
    }
    std::string Pref(const std::string& key) {
        std::string v = Shell(std::string(CAROM_BINARY_PATH) + " --save-dir " + save.string() +
                              " prefs get " + key + " 2>/dev/null");
        while (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    }
    // The orange "tap to play" pill of the menu (bottom centre).
    static int PillPixels(const Shot& s) { return s.Count(100, 480, 260, 560, Orange); }
    // The white drop-down panel below the gear (top left).
    static int PanelPixels(const Shot& s) { return s.Count(10, 75, 65, 240, White); }

    testsupport::Xvfb display;
    fs::path save;
    pid_t _pid = -1;
    std::string _window;
};

TEST_F(ScreensGui, MenuAndSettingsPlayLikeAGame) {
    Start();
    Shot menu = Capture("screens_menu.png");
    ASSERT_EQ(menu.width, WinW);
    EXPECT_GT(PillPixels(menu), 1500) << "the menu is not on screen";
    EXPECT_LT(PanelPixels(menu), 50) << "the settings panel starts open";

    // The menu's vibration switch (bottom left) switches and does not start the game.
    Tap(120, 1920 - 130);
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
