#pragma once
#include <memory>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace carom {

struct GameOptions;

// `carom`'s one command-line parser (CLI11, engine::CommandLineParser conventions): the engine's
// flags (engine::AppOptions), the game's flags and the tool commands, each with its own --help.
// A command's arguments may carry the program's options ("carom prefs list --save-dir DIR").
class CommandLine {
public:
    // Parses into `out`, which must outlive the parser.
    explicit CommandLine(GameOptions& out);
    ~CommandLine();
    CommandLine(const CommandLine&) = delete;
    CommandLine& operator=(const CommandLine&) = delete;

    // False with a one-line error (without the program name) naming the flag or the command.
    bool Parse(const std::vector<std::string>& args, std::string& error);

    // Printed on stderr after every usage error ("carom: ERROR", then this; exit status 2).
    static constexpr const char* TryHelp = "Try 'carom --help'.";

private:
    void AddGameFlags();
    void AddLevelCommands();
    void AddSkinsCommands();
    void AddPrefsCommands();

    GameOptions& _out;
    std::unique_ptr<CLI::App> _app;
};

}  // namespace carom
