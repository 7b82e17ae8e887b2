#pragma once
// The real game in a window under Xvfb, driven with real pointer events (xdotool) and captured
// with ImageMagick's `import`, as a player would see it. For GUI tests.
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

namespace testsupport {

inline std::string Shell(const std::string& command, int* status = nullptr) {
    std::string out;
    FILE* p = popen(command.c_str(), "r");
    if (!p) return out;
    std::array<char, 256> buf{};
    while (fgets(buf.data(), buf.size(), p)) out += buf.data();
    int s = pclose(p);
    if (status) *status = s;
    return out;
}

inline void Sleep(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }

inline bool WaitFor(const std::function<bool()>& done, double seconds) {
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        Sleep(0.1);
    }
    return done();
}

// A captured window: RGBA pixels, top-left origin.
struct Shot {
    int width = 0, height = 0;
    std::vector<unsigned char> px;
    // Pixels in [x0, x1) x [y0, y1) that `match`.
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

class GameWindow {
public:
    // `save` is the save directory; `args` are more command-line arguments.
    GameWindow(std::filesystem::path save, int width, int height) : _save(std::move(save)), _w(width), _h(height) {}
    ~GameWindow() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove(ErrorLog(), ignored);
    }

    // Starts the game and waits for its window and its first frames. False if no window came. A
    // start that shows no window is tried once more: under a fully loaded `make test` a start has
    // been seen to stall (the reason is printed from the game's standard error).
    bool Start(const std::vector<std::string>& args = {}) {
        if (StartOnce(args)) return true;
        Stop();
        fprintf(stderr, "starting the game once more\n");
        return StartOnce(args);
    }

private:
    bool StartOnce(const std::vector<std::string>& args) {
        // A size of 0 x 0 leaves the window's size to the game (what it remembers, fitted to the
        // display).
        std::vector<std::string> argv{CAROM_BINARY_PATH, "--save-dir", _save.string(), "--frames", "36000"};
        if (_w > 0 && _h > 0)
            argv.insert(argv.end(), {"--width", std::to_string(_w), "--height", std::to_string(_h)});
        argv.insert(argv.end(), args.begin(), args.end());
        const std::string errorLog = ErrorLog();
        _pid = fork();
        if (_pid == 0) {
            if (!freopen(errorLog.c_str(), "w", stderr)) _exit(126);
            std::vector<char*> c;
            for (auto& a : argv) c.push_back(a.data());
            c.push_back(nullptr);
            execv(CAROM_BINARY_PATH, c.data());
            _exit(127);
        }
        if (_pid <= 0) return false;
        int status = 0;
        bool exited = false;
        bool found = WaitFor(
            [&] {
                if (waitpid(_pid, &status, WNOHANG) == _pid) return exited = true;
                _window = Shell("xdotool search --pid " + std::to_string(_pid) + " --name '^Carom$' 2>/dev/null | head -1");
                while (!_window.empty() && (_window.back() == '\n' || _window.back() == ' ')) _window.pop_back();
                return !_window.empty();
            },
            60.0);  // generous: `make test` runs every GUI test at once beside the heavy ones
        if (exited) {
            // The game ended before showing a window: say how, with what it wrote.
            fprintf(stderr, "the game exited (status %d) before its window appeared; its errors:\n%s\n", status,
                    Shell("tail -n 20 '" + ErrorLog() + "'").c_str());
            _pid = -1;
            return false;
        }
        if (!found) {
            fprintf(stderr, "no game window after 60 s; the game's errors so far:\n%s\n",
                    Shell("tail -n 20 '" + ErrorLog() + "'").c_str());
            return false;
        }
        Sleep(1.5);  // the first frames: start-up, the level, the screens
        return found;
    }

public:
    // Where the game's standard error goes: beside its save directory, so a failed start can say
    // what the game reported.
    std::string ErrorLog() const { return _save.string() + "-stderr.txt"; }
    // Quits the way a window close does (SDL turns SIGTERM into a quit event).
    // Waits for the game to end by itself; its exit code, or -1 when it is still running after
    // `seconds` (or ended by a signal).
    int WaitForExit(double seconds) {
        if (_pid <= 0) return -1;
        int status = 0;
        if (!WaitFor([&] { return waitpid(_pid, &status, WNOHANG) == _pid; }, seconds)) return -1;
        _pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Stop() {
        if (_pid <= 0) return;
        kill(_pid, SIGTERM);
        int status = 0;
        if (!WaitFor([&] { return waitpid(_pid, &status, WNOHANG) == _pid; }, 10.0)) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
        }
        _pid = -1;
    }
    // A click at window pixels (top-left origin).
    void Tap(int x, int y) {
        Shell("xdotool mousemove --window " + _window + " " + std::to_string(x) + " " + std::to_string(y) +
              " click 1 2>/dev/null");
        Sleep(0.6);
    }
    void MouseDown(int x, int y) {
        Shell("xdotool mousemove --window " + _window + " " + std::to_string(x) + " " + std::to_string(y) +
              " mousedown 1 2>/dev/null");
    }
    void MouseMove(int x, int y) {
        Shell("xdotool mousemove --window " + _window + " " + std::to_string(x) + " " + std::to_string(y) + " 2>/dev/null");
    }
    void MouseUp() { Shell("xdotool mouseup 1 2>/dev/null"); }
    // A key press and release (an X keysym name such as "F12") sent to the window.
    void Key(const std::string& keysym) {
        Shell("xdotool windowfocus --sync " + _window + " 2>/dev/null; xdotool key " + keysym + " 2>/dev/null");
        Sleep(0.3);
    }
    // The X window id (decimal), for xprop and friends.
    const std::string& WindowId() const { return _window; }

    // Captures the window; with `artifact`, a copy stays in <build>/artifacts/.
    Shot Capture(const std::string& artifact = "") {
        std::filesystem::path file = _save / "shot.png";
        std::filesystem::remove(file);
        Shell("import -window " + _window + " " + file.string() + " 2>/dev/null");
        Shot s;
        int n = 0;
        stbi_set_flip_vertically_on_load(0);
        if (unsigned char* d = stbi_load(file.string().c_str(), &s.width, &s.height, &n, 4)) {
            s.px.assign(d, d + static_cast<size_t>(s.width) * static_cast<size_t>(s.height) * 4);
            stbi_image_free(d);
        }
        if (!artifact.empty() && std::filesystem::exists(file)) {
            std::filesystem::path dir = std::filesystem::path(CAROM_BUILD_DIR) / "artifacts";
            std::filesystem::create_directories(dir);
            std::filesystem::copy_file(file, dir / artifact, std::filesystem::copy_options::overwrite_existing);
        }
        return s;
    }
    std::string Pref(const std::string& key) {
        std::string v = Shell(std::string(CAROM_BINARY_PATH) + " --save-dir " + _save.string() + " prefs get " + key +
                              " 2>/dev/null");
        while (!v.empty() && v.back() == '\n') v.pop_back();
        return v;
    }

private:
    std::filesystem::path _save;
    int _w, _h;
    pid_t _pid = -1;
    std::string _window;
};

}  // namespace testsupport
