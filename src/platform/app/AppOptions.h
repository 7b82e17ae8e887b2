#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace engine {

// The engine's command-line flags:
//   --headless            run without window, GPU or audio device
//   --frames N            run N frames, then quit (N >= 1)
//   --screenshot PATH     write a PNG of the last frame before quitting (windowed runs)
//   --data DIR            data root
//   --width W --height H  window size in pixels (540 x 960, portrait); --size WxH sets both
//   --fullscreen          start in fullscreen (F11 toggles)
//   --seed N              seed of the engine's random generator
// Each takes its value as the next argument or after '=' ("--frames=10").
struct AppOptions {
    bool headless = false;
    int frames = -1;  // -1: until quit
    std::string screenshot;
    std::string dataDir;
    int width = 540;
    int height = 960;
    bool fullscreen = false;
    bool sizeGiven = false;  // --width, --height or --size was on the command line
    std::optional<uint64_t> seed;

    // Registers the flags above on a program's parser (CommandLineParser conventions), writing
    // into `out`, in the option group `group`. Values are checked as they are read: a bad one is
    // the flag's one-line usage error.
    static void AddTo(CLI::App& app, AppOptions& out, const std::string& group = "Window and run");

    // Takes the engine flags out of `args` (without the program name). Every argument it does not
    // know is returned in `rest`, in order, for the caller to parse. A bad or missing value returns
    // false with a one-line `error` naming the flag.
    static bool Parse(const std::vector<std::string>& args, AppOptions& out, std::vector<std::string>& rest,
                      std::string& error);
};

}  // namespace engine
