/*
 * Declares the engine's command-line flags and reads them into an AppOptions. AddTo registers them
 * on a given CLI11 app, whose callbacks check each value and store it, so a program can mix them
 * with its own flags. Parse does the same on a private app and hands back the arguments it did not
 * recognise. Values that fail a check go to CommandLineParser::Reject, and the code after it
 * relies on that call not returning.
 */
#include "platform/app/AppOptions.h"

#include <CLI/CLI.hpp>

#include "platform/app/CommandLineParser.h"
#include "platform/core/ParseNumber.h"

namespace engine {

namespace {

// A whole number of at least 1, or the flag's error naming `what` it should be.
int Positive(const std::string& flag, const std::string& v, const char* what) {
    // "0" and "-3" are refused by the n < 1 test even where they parse as numbers.
    int n = 0;
    if (!ParseNumber(v, n) || n < 1) CommandLineParser::Reject(flag, std::string("expected ") + what + ", got '" + v + "'");
    return n;
}

// The rfind call is a prefix test at position 0: "--shot.png" is refused, while "./--shot.png"
// names the same file and passes.
std::string Path(const std::string& flag, const std::string& v) {
    // An empty value or the next flag taken as one is a forgotten argument.
    if (v.empty() || v.rfind("--", 0) == 0) CommandLineParser::Reject(flag, "expected a path, got '" + v + "'");
    return v;
}

}  // namespace

// The flags and callbacks hold references to `out`, so it must stay alive until `app` has finished
// parsing.
void AppOptions::AddTo(CLI::App& app, AppOptions& out, const std::string& group) {
    // With overrides disabled, `--headless=false` is an error; leaving the flag out is the way to
    // say no.
    app.add_flag("--headless", out.headless,
                 "Run without a window, GPU or audio device: frames of 1/60 s, no picture, the same "
                 "result every time for the same seed and input")
        ->disable_flag_override()
        ->group(group);
    // Taken as a string, like the other numeric flags, so that the check and its message come from
    // here and not from CLI11's own conversion.
    app.add_option_function<std::string>(
           "--frames", [&out](const std::string& v) { out.frames = Positive("--frames", v, "a frame count of at least 1"); },
           "Run N frames (at least 1), then quit (default: until the window is closed)")
        ->type_name("N")
        ->group(group);
    app.add_option_function<std::string>(
           "--screenshot", [&out](const std::string& v) { out.screenshot = Path("--screenshot", v); },
           "Write a PNG of the last frame to FILE before quitting (windowed runs)")
        ->type_name("FILE")
        ->group(group);
    app.add_option_function<std::string>(
           "--size",
           [&out](const std::string& v) {
               // For "540x960" x is 3, giving "540" and "960". The npos test must come first: npos
               // + 1 wraps to 0, and the whole text would be read as the height. Only a lowercase
               // x separates the two.
               size_t x = v.find('x');
               int w = 0, h = 0;
               if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) ||
                   w < 1 || h < 1)
                   CommandLineParser::Reject("--size",
                                             "expected WIDTHxHEIGHT in pixels (for example 540x960), got '" + v + "'");
               // Written only after both halves pass, so a bad height never leaves a new width
               // behind.
               out.width = w;
               out.height = h;
               out.sizeGiven = true;
           },
           "Window size in pixels, for example 540x960 (default: 540x960, shrunk to fit the display, "
           "or the size the window had last time)")
        ->type_name("WxH")
        ->group(group);
    app.add_option_function<std::string>(
           "--width",
           [&out](const std::string& v) {
               out.width = Positive("--width", v, "a width in pixels");
               // One dimension is enough to count as a given size; the height keeps whatever `out`
               // already holds.
               out.sizeGiven = true;
           },
           "Window width in pixels")
        ->type_name("W")
        ->group(group);
    app.add_option_function<std::string>(
           "--height",
           [&out](const std::string& v) {
               out.height = Positive("--height", v, "a height in pixels");
               out.sizeGiven = true;
           },
           "Window height in pixels")
        ->type_name("H")
        ->group(group);
    app.add_flag("--fullscreen", out.fullscreen, "Start in fullscreen (F11 or Alt+Enter toggles it)")
        ->disable_flag_override()
        ->group(group);
    app.add_option_function<std::string>(
           "--seed",
           [&out](const std::string& v) {
               // Unsigned 64-bit with no lower limit, so 0 is a valid seed.
               uint64_t n = 0;
               if (!ParseNumber(v, n)) CommandLineParser::Reject("--seed", "expected a non-negative integer, got '" + v + "'");
               out.seed = n;
           },
           "Seed of the game's random generator, for a repeatable run (default: from the clock)")
        ->type_name("N")
        ->group(group);
    app.add_option_function<std::string>(
           "--data", [&out](const std::string& v) { out.dataDir = Path("--data", v); },
           "Read the game data from DIR (default: the installed data, or the source tree's for a "
           "binary run from its build directory)")
        ->type_name("DIR")
        ->group(group);
}

bool AppOptions::Parse(const std::vector<std::string>& args, AppOptions& out, std::vector<std::string>& rest,
                       std::string& error) {
    // Cleared up front, so `rest` is empty when parsing fails. `error` is written only on failure
    // and otherwise keeps its old text.
    rest.clear();
    CLI::App app;
    CommandLineParser::Configure(app);
    app.set_help_flag();  // --help belongs to the program
    AddTo(app, out);
    auto r = CommandLineParser::Parse(app, args);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    // Unrecognised arguments are no error at this level; the caller decides what they mean.
    rest = r.leftover;
    return true;
}

}  // namespace engine
