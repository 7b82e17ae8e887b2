#pragma once
#include <functional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace engine {

// Runs a CLI11 parser over a command line and reports the outcome in this program's own words:
// one line naming the flag ("--frames: expected ..."), never CLI11's wording or an exception.
//
// Conventions shared by every option registered through it:
//   - a value follows the flag as the next argument or after '=' ("--frames=10"); "--flag=" is an
//     explicit empty value, which the option's check then judges (CLI11 alone would take the next
//     argument instead);
//   - given twice, the last value counts;
//   - a flag without a value refuses one ("--headless=1").
class CommandLineParser {
public:
    struct Result {
        bool ok = false;
        std::string error;                 // one line, without the program name
        bool help = false;                 // --help was asked for: `helpText` is the selected command's
        std::string helpText;
        std::vector<std::string> leftover;  // arguments no option or command took, in order
    };

    // The defaults above, for an app and (through CLI11's inheritance) the commands added to it
    // afterwards.
    static void Configure(CLI::App& app);

    // A check for `add_option_function`: throws the option's usage error as CLI11 expects.
    [[noreturn]] static void Reject(const std::string& flag, const std::string& problem);

    // Parses `args` (without the program name).
    static Result Parse(CLI::App& app, std::vector<std::string> args);

    // The commands selected on the parsed line, outermost first ({"level", "check"}).
    static std::vector<std::string> SelectedCommands(const CLI::App& app);
    // The names of `app`'s commands for a message: "check, solve or replay" ("" for none).
    static std::string CommandList(const CLI::App& app);
};

}  // namespace engine
