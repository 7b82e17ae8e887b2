/*
 * Builds the program's tree of flags and commands with CLI11 and turns an argument list into a
 * filled GameOptions. The constructor sets up the whole tree; nothing is read until Parse, which
 * runs the parser and then sorts the outcome into an error, a help text or a selected command.
 * Values that need checking go through small callbacks, which store them in the options or turn
 * them down through CommandLineParser::Reject with a message naming the flag. Several commands
 * write to the same option field, so a reader of the options must look at the command path first
 * to know what a field such as the image or the key is for.
 */
#include "game/CommandLine.h"

#include <CLI/CLI.hpp>

#include <regex>

#include "game/GameOptions.h"
#include "platform/app/CommandLineParser.h"
#include "platform/core/ParseNumber.h"

namespace carom {

namespace {

using engine::CommandLineParser;

// `what` completes the sentence "expected ...", so callers pass a noun with its article, such as
// "a directory". The code after a Reject here and in the callbacks below counts on it not
// returning.
std::string NonEmpty(const std::string& flag, const std::string& v, const char* what) {
    if (v.empty()) CommandLineParser::Reject(flag, std::string("expected ") + what);
    return v;
}

// Shared by the commands that take --jobs; the flag's name is fixed in the message, so an option
// with another name needs its own check. "0" and "-2" parse as numbers but fail the n < 1 test,
// while "four" already fails in ParseNumber.
int Jobs(const std::string& v) {
    int n = 0;
    if (!engine::ParseNumber(v, n) || n < 1)
        CommandLineParser::Reject("--jobs", "expected a whole number of at least 1, got \"" + v + "\"");
    return n;
}

constexpr const char* kGameGroup = "Game";
constexpr const char* kCommands = "Commands";
// The last lines of a command's help.
std::string CommandFooter(const std::string& own = "") {
    // The parentheses matter: + binds tighter than ?:, so without them the shared sentence would
    // be joined to the second branch and vanish when `own` is empty.
    return (own.empty() ? "" : own + "\n") + "The program's options work here too (see carom --help), for example --data DIR.";
}
constexpr const char* kPathHelp = "Level files (Level_<group>_<1..5>.json) or folders of them (default: the shipped levels)";
constexpr const char* kFooter =
    "A command takes the options above too (for example: carom prefs list --save-dir DIR). "
    "Run 'carom COMMAND --help' for a command's own options.\n"
    "Keys in a window: F11 or Alt+Enter fullscreen, F12 screenshot (into the save directory's "
    "screenshots folder, named by date and time), Esc back, Ctrl+Q quit.\n"
    "Exit status: 0 success; 1 failure (a failed check, a lost level, a locked save directory, "
    "an error at start-up); 2 usage error.";

}  // namespace

// CLI11 copies a parent's inheritable settings and its help flag into a subcommand at the moment
// the subcommand is created. Configure and set_help_flag therefore come before the commands are
// added; moved below them, the commands would be built without what these calls set.
CommandLine::CommandLine(GameOptions& out) : _out(out), _app(std::make_unique<CLI::App>()) {
    CLI::App& app = *_app;
    app.name("carom");
    app.description("Carom: drag back from the ball, let go, and ricochet it off walls and props to knock over every pin.");
    CommandLineParser::Configure(app);
    app.set_help_flag("-h,--help", "Print this help and exit (after a command: its help)");
    // CLI11 would otherwise accept a value on a flag, as in --version=false. With the override
    // disabled a flag can be given but carries no value; the other flags in this file do the same.
    app.add_flag("--version", out.version, "Print the version and exit")->disable_flag_override();
    engine::AppOptions::AddTo(app, out.app);
    AddGameFlags();
    AddLevelCommands();
    AddSkinsCommands();
    AddPrefsCommands();
    // After the commands, which would inherit it.
    app.footer(kFooter);
}

// Defined here because the header only forward-declares CLI::App, and the unique_ptr needs the
// complete type to delete it.
CommandLine::~CommandLine() = default;

// The callbacks run during Parse, after this method has returned. Capturing `out` by reference is
// still valid because it is itself a reference: the capture refers to the caller's GameOptions,
// not to a local. Changing `out` into a local copy would leave the callbacks dangling.
void CommandLine::AddGameFlags() {
    CLI::App& app = *_app;
    GameOptions& out = _out;
    app.add_option_function<std::string>(
           "--save-dir", [&out](const std::string& v) { out.saveDir = NonEmpty("--save-dir", v, "a directory"); },
           "Keep progress, settings and screenshots in DIR (default: $XDG_DATA_HOME/carom or ~/.local/share/carom); "
           "one game at a time plays on it")
        ->type_name("DIR")
        ->group(kGameGroup);
    app.add_option_function<std::string>(
           "--level",
           [&out](const std::string& v) {
               // Static, so the pattern is compiled once. regex_match needs the whole text to fit,
               // which turns away "1-6", "-1-2" and "1-2x".
               static const std::regex kId(R"((\d+)-([1-5]))");
               std::smatch m;
               if (!std::regex_match(v, m, kId))
                   CommandLineParser::Reject("--level",
                                             "expected GROUP-SUB with SUB 1 to 5 (for example 1-2), got \"" + v + "\"");
               // The pattern allows a group of any length, so a long run of digits can still be
               // too large for an int; ParseNumber catches that. SUB is a single character from
               // '1' to '5', so subtracting '0' gives its value: "12-3" becomes group 12, sub 3.
               int group = 0;
               if (!engine::ParseNumber(m[1].str(), group))
                   CommandLineParser::Reject("--level", "group " + m[1].str() + " is out of range");
               out.level = GameLogic::LevelID{group, m[2].str()[0] - '0'};
           },
           "Designers' test mode: start on source level GROUP-SUB (SUB 1 to 5), for example 1-2")
        ->type_name("G-S")
        ->group(kGameGroup);
    app.add_flag("--autoplay", out.autoplay,
                 "Play the stored solutions level after level through the real input, on a store of its own; "
                 "exit 0 only if every level was won")
        ->disable_flag_override()
        ->group(kGameGroup);
    app.add_option_function<std::string>(
           "--levels",
           [&out](const std::string& v) {
               // Zero is refused even though Autoplay takes a count of 0 or less to mean every
               // packaged level; that choice is made by leaving the flag out.
               if (!engine::ParseNumber(v, out.autoplayLevels) || out.autoplayLevels < 1)
                   CommandLineParser::Reject("--levels", "expected a whole number of at least 1, got \"" + v + "\"");
           },
           "With --autoplay: stop after N levels (default: every level)")
        ->type_name("N")
        ->group(kGameGroup);
    app.add_option_function<std::string>(
           "--ads-fill",
           [&out](const std::string& v) {
               float fill = 0.0f;
               // Written as a negated range so that NaN is turned away too: both comparisons are
               // false for it, while fill < 0 || fill > 1 would let it through. The local keeps an
               // unchecked rate out of the options.
               if (!engine::ParseNumber(v, fill) || !(fill >= 0.0f && fill <= 1.0f))
                   CommandLineParser::Reject("--ads-fill", "expected 0, 1 or a rate between them, got \"" + v + "\"");
               out.adsFill = fill;
           },
           "Share of ad loads that succeed in this run: 0 no ads, 1 every ad, or a rate between")
        ->type_name("RATE")
        ->group(kGameGroup);
    app.add_option_function<std::string>(
           "--analytics-log",
           [&out](const std::string& v) { out.analyticsLog = NonEmpty("--analytics-log", v, "a file name"); },
           "Append every analytics event to FILE, one JSON object a line")
        ->type_name("FILE")
        ->group(kGameGroup);
    app.add_option_function<std::string>(
           "--date",
           [&out](const std::string& v) {
               // The result is stored first and then tested, so a text that is not a calendar date
               // ends in the message below.
               out.date = engine::WallClock::ParseIsoDate(v);
               if (!out.date)
                   CommandLineParser::Reject("--date", "expected a calendar date YYYY-MM-DD, got \"" + v + "\"");
           },
           "Play as if today were this date (daily limits, the rating prompt)")
        ->type_name("YYYY-MM-DD")
        ->group(kGameGroup);
    app.add_flag("--physics-time", out.physicsTime,
                 "At exit, print to stderr how many physics steps ran and the CPU time they took in the physics "
                 "engine itself (a measure for benchmarks; timing every step costs a little)")
        ->disable_flag_override()
        ->group(kGameGroup);
}

void CommandLine::AddLevelCommands() {
    GameOptions& out = _out;
    CLI::App* level = _app->add_subcommand("level", "Check, solve, replay, measure and photograph levels");
    level->group(kCommands);
    // Exactly one subcommand must follow, so "carom level" alone is not a complete command. The
    // skins and prefs groups have the same rule.
    level->require_subcommand(1);
    level->footer(CommandFooter());
    // The commands that call this share one list. They can, because a single run selects just one
    // of them. The empty type name keeps CLI11 from printing a type after PATH in the help.
    auto paths = [&out](CLI::App* c) {
        c->add_option("PATH", out.paths, kPathHelp)->type_name("");
    };

    CLI::App* check = level->add_subcommand(
        "check", "Validate levels: schema, references, identity, bounds, settling and a winning stored solution");
    check->footer(CommandFooter("Prints one line per problem (FILE: node: field: problem); exit 1 when there is any."));
    paths(check);

    CLI::App* solve = level->add_subcommand("solve", "Search a solution for each level with the headless game and store it");
    solve->add_option_function<std::string>(
             "--output", [&out](const std::string& v) { out.output = NonEmpty("--output", v, "a directory"); },
             "Write the solutions into DIR (default: the source tree's data/Solutions; an installed data "
             "directory is never written)")
        ->type_name("DIR");
    solve->add_option_function<std::string>(
             "--jobs", [&out](const std::string& v) { out.jobs = Jobs(v); }, "Parallel workers (default: the cores)")
        ->type_name("N");
    solve->footer(CommandFooter("Exit 1 when a level finds no solution."));
    paths(solve);

    CLI::App* replay = level->add_subcommand("replay", "Replay the stored solutions (Solutions/Level_G_S.json)");
    replay->footer(CommandFooter("Exit 1 unless every level is won."));
    paths(replay);

    CLI::App* stats = level->add_subcommand("stats", "Difficulty figures of each level and the proofs of its mechanics");
    stats->add_flag("--json", out.json, "One JSON object a line instead of text")->disable_flag_override();
    // This flag belongs to the stats command and is stored apart from the check command, which
    // shows up only in the command path.
    stats->add_flag("--check", out.check, "Exit 1 when a level fails a proof, leaves its group's band or has a problem")
        ->disable_flag_override();
    stats->add_flag("--fast", out.fast, "Only the sampled figures: no solution search, no proofs")->disable_flag_override();
    stats->add_option_function<std::string>(
             "--jobs", [&out](const std::string& v) { out.jobs = Jobs(v); }, "Parallel workers (default: the cores)")
        ->type_name("N");
    stats->add_option_function<std::string>(
             "--bands", [&out](const std::string& v) { out.bands = NonEmpty("--bands", v, "a file"); },
             "Difficulty bands of the groups (default: Settings/DifficultyBands.json of the data)")
        ->type_name("FILE");
    paths(stats);

    CLI::App* sheet = level->add_subcommand("sheet", "A contact sheet of levels, each rendered by the game in a window as play begins");
    // Positional arguments are filled in the order they are added. OUT comes before the paths, so
    // in "level sheet out.png a.json" the first word is the picture to write; adding the paths
    // first would change what the words mean.
    sheet->add_option("OUT", out.image, "The PNG to write")->type_name("")->required();
    sheet->add_option_function<std::string>(
             "--jobs", [&out](const std::string& v) { out.jobs = Jobs(v); }, "Levels rendered at once (default: 4)")
        ->type_name("N");
    paths(sheet);

    CLI::App* picture = level->add_subcommand("picture", "One level rendered by the game in a window as play begins");
    // Takes one file into a field of its own, not into the shared path list. The order of these
    // two lines is the order on the command line: FILE, then OUT.
    picture->add_option("FILE", out.levelFile, "The level file")->type_name("")->required();
    picture->add_option("OUT", out.image, "The PNG to write")->type_name("")->required();
}

void CommandLine::AddSkinsCommands() {
    CLI::App* skins = _app->add_subcommand("skins", "Check or photograph the skin catalogue");
    skins->group(kCommands);
    skins->require_subcommand(1);
    skins->footer(CommandFooter());
    CLI::App* check = skins->add_subcommand("check", "Every catalogue skin has its model, show model and icon");
    check->footer(CommandFooter("Prints one line per problem; exit 1 when there is any."));
    CLI::App* sheet = skins->add_subcommand("sheet", "Render every skin in a window into one contact sheet");
    sheet->add_option("OUT", _out.image, "The PNG to write")->type_name("")->required();
}

void CommandLine::AddPrefsCommands() {
    CLI::App* prefs = _app->add_subcommand("prefs", "Read or change the saved progress and settings of the save directory");
    prefs->group(kCommands);
    prefs->require_subcommand(1);
    // Has its own text in place of CommandFooter because these commands depend on which save
    // directory is used and on whether a game holds it.
    prefs->footer(
        "The save directory is --save-dir DIR or the default one. Reading works while a game plays; "
        "delete and reset change nothing (exit 1) while a game plays on the directory.");
    prefs->add_subcommand("list", "Print every stored value as KEY=VALUE");
    // add_subcommand returns the command but add_option returns the option, so type_name and
    // required below apply to KEY. The delete command is chained the same way and shares the key
    // field.
    prefs->add_subcommand("get", "Print the value of KEY; exit 1 when it is not set")
        ->add_option("KEY", _out.key, "The stored key")
        ->type_name("")
        ->required();
    prefs->add_subcommand("delete", "Delete KEY")->add_option("KEY", _out.key, "The stored key")->type_name("")->required();
    prefs->add_subcommand("reset", "Delete every stored value");
}

bool CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
    auto r = CommandLineParser::Parse(*_app, args);
    if (!r.ok) {
        error = r.error;
        return false;
    }
    // Help wins over the selected command: the method returns before the command path is stored,
    // so a caller must test the help field before it looks at the command.
    if (r.help) {
        _out.help = true;
        _out.helpText = r.helpText;
        return true;
    }
    // The path from the outermost command inwards, for example "level" then "check"; it is empty
    // when the game itself is to run.
    _out.command = CommandLineParser::SelectedCommands(*_app);
    CLI::App* at = _app.get();
    std::string where;
    // Walks down the tree to the innermost selected command, so that the messages below can name
    // it in full and list the commands that are valid at that point.
    for (const auto& c : _out.command) {
        at = at->get_subcommand(c);
        where += (where.empty() ? "" : " ") + c;
    }
    std::string commands = CommandLineParser::CommandList(*at);
    // Only the first leftover argument is reported, which keeps the error to one line. An empty
    // argument is shown as a pair of quotes, since it would otherwise be invisible in the message.
    if (!r.leftover.empty()) {
        const std::string a = r.leftover.front().empty() ? "\"\"" : r.leftover.front();
        // A lone "-" counts as a plain word, hence the size test. "carom level check --foo" gives
        // "--foo: unknown option of level check", and a stray word after a command without
        // subcommands is an unexpected argument.
        if (a.size() > 1 && a[0] == '-')
            error = a + ": unknown option" + (where.empty() ? "" : " of " + where);
        else if (!commands.empty())
            error = (where.empty() ? a : where + " " + a) + ": unknown command (expected " + commands + ")";
        else
            error = where + ": unexpected argument \"" + a + "\"";
        return false;
    }
    return true;
}

}  // namespace carom
