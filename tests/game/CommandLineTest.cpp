/*
 * Checks the command line at two levels. Some tests call the option parser in-process and inspect
 * the filled options or the error text; others run the built program through a shell and check its
 * exit code and output. The process tests work in temporary directories that they create and
 * remove, and share saved state with the program through its preference store. Across them, exit
 * code 2 stands for a command line that was refused, and 1 for a command that ran into a problem.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>

#include <nlohmann/json.hpp>

#include "game/GameApp.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SaveDirectoryLock.h"
#include "support/RunProcess.h"

using carom::GameOptions;
namespace fs = std::filesystem;

namespace {
// Puts the program name in front, as main would receive it. The argv pointers borrow from `args`,
// which is taken by value and so outlives the parse call.
bool Parse(std::vector<std::string> args, GameOptions& o, std::string& error) {
    std::vector<const char*> argv{"carom"};
    for (auto& a : args) argv.push_back(a.c_str());
    return GameOptions::Parse(static_cast<int>(argv.size()), argv.data(), o, error);
}

fs::path TempDir(const std::string& name) {
    // The process id keeps test processes running side by side out of each other's directories;
    // the removal below clears what an earlier process with the same id may have left.
    fs::path d = fs::temp_directory_path() / ("carom-" + name + "-" + std::to_string(::getpid()));
    fs::remove_all(d);
    fs::create_directories(d);
    return d;
}
}  // namespace

TEST(CommandLine, ReadsGameFlagsAndNamesTheBadOne) {
    GameOptions o;
    std::string error;
    // Mixes the two spellings of a value, as the next argument and after an equals sign.
    ASSERT_TRUE(Parse({"--level", "1-2", "--headless", "--frames=90", "--save-dir", "/tmp/x"}, o, error)) << error;
    ASSERT_TRUE(o.level.has_value());
    EXPECT_EQ(o.level->ToString(), "1-2");
    EXPECT_TRUE(o.app.headless);
    EXPECT_EQ(o.app.frames, 90);
    EXPECT_EQ(o.saveDir, "/tmp/x");

    struct Bad {
        std::vector<std::string> args;
        std::string flag;
    };
    for (const Bad& b : {Bad{{"--level", "1-6"}, "--level"}, Bad{{"--level"}, "--level"}, Bad{{"--levels", "0"}, "--levels"},
                         Bad{{"--frames", "x"}, "--frames"}, Bad{{"--bogus"}, "--bogus"},
                         // Numbers that do not fit are the flag's error, not an exception.
                         Bad{{"--level", "99999999999-1"}, "--level"}, Bad{{"--levels", "99999999999"}, "--levels"},
                         Bad{{"--levels", "+3"}, "--levels"}, Bad{{"--frames", "99999999999"}, "--frames"},
                         Bad{{"--ads-fill", "1e99999"}, "--ads-fill"}, Bad{{"--ads-fill", "nan"}, "--ads-fill"},
                         Bad{{"--save-dir", ""}, "--save-dir"}, Bad{{"--save-dir="}, "--save-dir"}}) {
        GameOptions bad;
        std::string e;
        EXPECT_FALSE(Parse(b.args, bad, e));
        // Searching backwards from position 0 can match only at the start, so this means "the
        // message begins with the flag".
        EXPECT_EQ(e.rfind(b.flag, 0), 0u) << e;
    }
}

TEST(CommandLine, PrefsGetPrintsTheStoredValue) {
    fs::path dir = TempDir("prefs");
    {
        // The inner block closes the store before the program opens the same file in its own
        // process.
        auto store = engine::KeyValueStore::Open(dir / "prefs.db");
        ASSERT_TRUE(store);
        store->SetInt("Level_Mode3", 3);
    }
    std::string bin = CAROM_BINARY_PATH;
    auto r = RunProcess(bin + " --save-dir " + dir.string() + " prefs get Level_Mode3");
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, "3\n");
    // The error text is discarded here; the exit code alone tells an unset key from a stored one.
    r = RunProcess(bin + " --save-dir " + dir.string() + " prefs get key_soundstate 2>/dev/null");
    EXPECT_EQ(r.code, 1) << "an unset key is reported";
    fs::remove_all(dir);
}

TEST(CommandLine, LevelCheckNamesFileNodeAndField) {
    // The nested folders mirror the data directory's layout. The temporary root is therefore two
    // levels above `dir`, which is why the cleanup climbs two parents.
    fs::path dir = TempDir("check") / "Prefabs" / "Level";
    fs::create_directories(dir);
    fs::copy_file(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/Level/Level_0_2.json", dir / "Level_0_2.json");
    nlohmann::json doc;
    {
        // The block closes the input stream before the same file is opened again for writing.
        std::ifstream in(dir / "Level_0_2.json");
        doc = nlohmann::json::parse(in);
    }
    // The identity no longer matches the file, a pin stands outside the arena, and the level says
    // it needs a prop it does not place.
    doc["root"]["components"][0]["ID"] = {0, 3};
    // The JSON library turns a brace list like this into an array, here with a single element.
    doc["needs"] = {"Whirlpool"};
    // A brace list made up of pairs that each start with a string becomes an object, so this
    // appends one child; the three bare numbers become an array.
    doc["root"]["children"].push_back({{"name", "Stray"}, {"prefab", "Prefabs/Props/Target"}, {"position", {9.0, -0.5, 0.0}}});
    {
        // The stream must be flushed and closed before the program reads the file, which the end
        // of the block ensures.
        std::ofstream out(dir / "Level_0_2.json");
        out << doc.dump(1);
    }
    std::string bin = CAROM_BINARY_PATH;
    // One run has to report all three faults, so the checker may not stop at the first one it
    // finds.
    auto r = RunProcess(bin + " level check " + (dir / "Level_0_2.json").string());
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("Level_0_2.json: Level_0_2: LevelDataMono.ID: is 0-3 but the file is level 0-2"), std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Level_0_2.json: Level_0_2/Stray: position: (9.00, -0.50, 0.00) lies outside the arena"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("Level_0_2.json: Level_0_2: needs: \"Whirlpool\" is needed but the level places no piece of it"),
              std::string::npos)
        << r.out;
    fs::remove_all(dir.parent_path().parent_path());
}

TEST(CommandLine, HeadlessRunsCountLaunches) {
    fs::path dir = TempDir("launch");
    std::string bin = CAROM_BINARY_PATH;
    // Each round is a new process on the same save directory, so the counter has to survive on
    // disk: 1 after the first run, 2 after the second.
    for (int launch = 1; launch <= 2; ++launch) {
        auto run = RunProcess(bin + " --headless --frames 120 --save-dir " + dir.string() + " 2>&1");
        ASSERT_EQ(run.code, 0) << run.out;
        // The save directory comes after the command's own argument here and before the command in
        // other tests; both places must work.
        auto r = RunProcess(bin + " prefs get FirstLaunchPoint1021 --save-dir " + dir.string());
        EXPECT_EQ(r.out, std::to_string(launch) + "\n");
    }
    auto list = RunProcess(bin + " prefs list --save-dir " + dir.string());
    EXPECT_NE(list.out.find("FirstLaunchPoint1021=2\n"), std::string::npos) << list.out;
    EXPECT_EQ(RunProcess(bin + " prefs reset --save-dir " + dir.string()).code, 0);
    EXPECT_EQ(RunProcess(bin + " prefs list --save-dir " + dir.string()).out, "");
    // The shell takes "2>/dev/null" as a redirection, not as a value of 2, so the program sees
    // --frames with nothing after it.
    EXPECT_EQ(RunProcess(bin + " --frames 2>/dev/null").code, 2) << "a bad flag exits 2";
    fs::remove_all(dir);
}

TEST(CommandLine, PhysicsTimeReportsTheStepsOfTheSameReplay) {
    // The measure changes nothing of what is played, and counts every step of it.
    std::string bin = CAROM_BINARY_PATH;
    std::string data = CAROM_SOURCE_DATA_DIR;
    std::string replay = bin + " --data " + data + " level replay " + data + "/Solutions/Level_1_3.json";
    auto plain = RunProcess(replay + " 2>/dev/null");
    // The order of the redirections matters: stderr is first joined to the captured output, then
    // stdout alone is thrown away, leaving just the timing line.
    auto timed = RunProcess(replay + " --physics-time 2>&1 >/dev/null");
    auto timedOut = RunProcess(replay + " --physics-time 2>/dev/null");
    ASSERT_EQ(plain.code, 0) << plain.out;
    // The timing must go to stderr, so that stdout stays identical with and without the option.
    EXPECT_EQ(timedOut.out, plain.out);
    long long steps = 0;
    double seconds = -1.0;
    // The result is the number of values converted, so 2 means that both the step count and the
    // seconds were read.
    ASSERT_EQ(std::sscanf(timed.out.c_str(), "carom: physics: %lld steps, %lf s of CPU in the physics engine", &steps, &seconds), 2)
        << timed.out;
    EXPECT_GT(steps, 100) << "a replay of three shots steps for seconds of game time";
    EXPECT_GT(seconds, 0.0);
    EXPECT_EQ(RunProcess(replay + " 2>&1 >/dev/null").out.find("physics:"), std::string::npos) << "off by default";
}

TEST(CommandLine, LevelFileWhoseGroupDoesNotFitIsOneLine) {
    fs::path dir = TempDir("bignum");
    // The group number is far above 2147483647, the largest 32-bit int, so reading it from the
    // file name has to fail in a controlled way.
    fs::path file = dir / "Level_99999999999_1.json";
    fs::copy_file(fs::path(CAROM_SOURCE_DATA_DIR) / "Prefabs/Level/Level_0_2.json", file);
    std::string bin = CAROM_BINARY_PATH;
    for (const char* sub : {"check", "replay"}) {
        auto r = RunProcess(bin + " level " + sub + " " + file.string() + " 2>/dev/null");
        EXPECT_EQ(r.code, 1) << sub << ": " << r.out;
        // The output must begin with the path as it was given, followed by the complaint, for both
        // subcommands.
        EXPECT_EQ(r.out.rfind(file.string() + ": ", 0), 0u) << sub << ": " << r.out;
    }
    auto r = RunProcess(bin + " --headless --frames 2 --level 99999999999-1 2>&1");
    // The same number given as an option is a usage error and exits 2, whereas in a file name it
    // is a fault of that file and exits 1.
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.out.find("carom: --level: group 99999999999 is out of range"), std::string::npos) << r.out;
    fs::remove_all(dir);
}

TEST(CommandLine, ASecondGameOnOneSaveDirectoryExitsButPrefsStillRead) {
    fs::path dir = TempDir("lock");
    {
        auto store = engine::KeyValueStore::Open(dir / "prefs.db");
        ASSERT_TRUE(store);
        store->SetInt("Level_Mode3", 4);
    }
    std::string bin = CAROM_BINARY_PATH, save = " --save-dir " + dir.string();
    {
        std::string error;
        // The lock belongs to this test process while the commands below run as other processes,
        // so the claim is tested across processes. `held` must stay alive until the block ends.
        auto held = engine::SaveDirectoryLock::Acquire(dir, &error);  // a game playing on `dir`
        ASSERT_TRUE(held) << error;
        EXPECT_FALSE(engine::SaveDirectoryLock::Acquire(dir, &error)) << "the claim is exclusive";
        auto second = RunProcess(bin + " --headless --frames 2" + save + " 2>&1");
        EXPECT_EQ(second.code, 1);
        EXPECT_EQ(second.out, "carom: another Carom is already playing on the save directory " + dir.string() + "\n");
        EXPECT_EQ(RunProcess(bin + " prefs get Level_Mode3" + save).out, "4\n") << "reading needs no lock";
        // Deleting changes the store, so it is refused while the lock is held; the read that
        // follows confirms the value is still there.
        EXPECT_EQ(RunProcess(bin + " prefs delete Level_Mode3" + save + " 2>/dev/null").code, 1);
        EXPECT_EQ(RunProcess(bin + " prefs get Level_Mode3" + save).out, "4\n") << "a change waits for the game";
    }
    // Leaving the block destroyed `held`, so the same command that was refused before must now
    // run.
    auto after = RunProcess(bin + " --headless --frames 2" + save + " 2>&1");
    EXPECT_EQ(after.code, 0) << "the lock goes with its holder: " << after.out;
    EXPECT_EQ(RunProcess(bin + " prefs delete Level_Mode3" + save).code, 0);
    fs::remove_all(dir);
}

TEST(CommandLine, TableOfFlagsAndCommands) {
    // Accepted lines, each with what it must set.
    struct Good {
        std::vector<std::string> args;
        // A check per row, because each command fills different fields of the options.
        std::function<void(const GameOptions&)> expect;
    };
    const std::vector<Good> good{
        {{"--size", "300x500", "--seed=7", "--fullscreen"},
         [](const GameOptions& o) {
             EXPECT_EQ(o.app.width, 300);
             EXPECT_EQ(o.app.height, 500);
             // The size being given is recorded apart from the width and height, so a chosen size
             // can be told from a default one.
             EXPECT_TRUE(o.app.sizeGiven && o.app.fullscreen);
             EXPECT_EQ(o.app.seed, 7u);
             EXPECT_TRUE(o.command.empty());
         }},
        {{"--frames", "1", "--frames", "2"}, [](const GameOptions& o) { EXPECT_EQ(o.app.frames, 2) << "the last one counts"; }},
        {{"--autoplay", "--levels", "3", "--level=12-5"},
         [](const GameOptions& o) {
             EXPECT_TRUE(o.autoplay);
             EXPECT_EQ(o.autoplayLevels, 3);
             // The group may have several digits, while the second number ends at 5.
             EXPECT_EQ(o.level->ToString(), "12-5");
         }},
        {{"level", "stats", "--json", "--fast", "--jobs", "3", "a", "--bands", "b.json", "c"},
         [](const GameOptions& o) {
             EXPECT_EQ(o.command, (std::vector<std::string>{"level", "stats"}));
             EXPECT_TRUE(o.json && o.fast && !o.check);
             EXPECT_EQ(o.jobs, 3);
             EXPECT_EQ(o.bands, "b.json");
             // Options may stand between paths: the values 3 and b.json go to their options, and
             // what remains is collected in order.
             EXPECT_EQ(o.paths, (std::vector<std::string>{"a", "c"}));
         }},
        {{"level", "solve", "--output", "out", "--jobs", "4", "x.json"},
         [](const GameOptions& o) {
             EXPECT_EQ(o.output, "out");
             EXPECT_EQ(o.jobs, 4);
             EXPECT_EQ(o.paths, (std::vector<std::string>{"x.json"}));
         }},
        {{"level", "sheet", "s.png", "--jobs=2", "dir"},
         [](const GameOptions& o) {
             // The first plain argument is the image to write; those after it are the paths to
             // read.
             EXPECT_EQ(o.image, "s.png");
             EXPECT_EQ(o.jobs, 2);
             EXPECT_EQ(o.paths, (std::vector<std::string>{"dir"}));
         }},
        // The program's options after a command's arguments.
        {{"level", "picture", "f.json", "o.png", "--data", "D", "--size", "270x480"},
         [](const GameOptions& o) {
             EXPECT_EQ(o.levelFile, "f.json");
             EXPECT_EQ(o.image, "o.png");
             EXPECT_EQ(o.app.dataDir, "D");
             EXPECT_EQ(o.app.width, 270);
         }},
        {{"prefs", "get", "K", "--save-dir", "S"},
         [](const GameOptions& o) {
             EXPECT_EQ(o.command, (std::vector<std::string>{"prefs", "get"}));
             EXPECT_EQ(o.key, "K");
             EXPECT_EQ(o.saveDir, "S");
         }},
        {{"skins", "sheet", "o.png"}, [](const GameOptions& o) { EXPECT_EQ(o.image, "o.png"); }},
        {{"level", "replay", "--help"}, [](const GameOptions& o) {
             // Asking for help counts as a successful parse: the text is handed back in the
             // options instead of being an error.
             EXPECT_TRUE(o.help);
             EXPECT_NE(o.helpText.find("Usage: carom level replay [OPTIONS] [PATH...]"), std::string::npos) << o.helpText;
         }},
    };
    for (const Good& g : good) {
        GameOptions o;
        std::string error;
        // Stops at the first line refused, because the checks rely on a finished parse; one of
        // them reads the level without testing that it is set.
        ASSERT_TRUE(Parse(g.args, o, error)) << g.args.front() << ": " << error;
        g.expect(o);
    }

    // Refused lines, each with its one-line error exactly.
    struct Bad {
        std::vector<std::string> args;
        std::string error;
    };
    const std::vector<Bad> bad{
        {{"--size", "300"}, "--size: expected WIDTHxHEIGHT in pixels (for example 540x960), got '300'"},
        {{"--size", "0x5"}, "--size: expected WIDTHxHEIGHT in pixels (for example 540x960), got '0x5'"},
        // An explicit empty value is judged as such, not replaced by the next argument.
        {{"--save-dir=", "--headless"}, "--save-dir: expected a directory"},
        {{"--headless=1"}, "--headless: takes no value"},
        {{"--frames"}, "--frames: missing value"},
        {{"--level", "1-0"}, "--level: expected GROUP-SUB with SUB 1 to 5 (for example 1-2), got \"1-0\""},
        {{"--date", "2026-13-01"}, "--date: expected a calendar date YYYY-MM-DD, got \"2026-13-01\""},
        {{"--bogus", "3"}, "--bogus: unknown option"},
        {{"bogus"}, "bogus: unknown command (expected level, skins or prefs)"},
        {{"level"}, "level: expected a command: check, solve, replay, stats, sheet or picture"},
        {{"skins", "bogus"}, "skins bogus: unknown command (expected check or sheet)"},
        {{"skins", "check", "x"}, "skins check: unexpected argument \"x\""},
        {{"prefs", "get"}, "prefs get: missing KEY"},
        {{"level", "picture", "f.json"}, "level picture: missing OUT"},
        {{"level", "stats", "--jobs", "0"}, "--jobs: expected a whole number of at least 1, got \"0\""},
        {{"level", "stats", "--bands="}, "--bands: expected a file"},
        {{"level", "solve", "--output", ""}, "--output: expected a directory"},
        {{"level", "check", "--output", "x"}, "--output: unknown option of level check"},  // only solve writes
    };
    for (const Bad& b : bad) {
        GameOptions o;
        std::string error;
        EXPECT_FALSE(Parse(b.args, o, error)) << b.error;
        // Compares the whole message, so a change of wording in the parser has to be made in this
        // table too.
        EXPECT_EQ(error, b.error);
    }
}

TEST(CommandLine, UsageErrorsAndHelpOnTheTerminal) {
    std::string bin = CAROM_BINARY_PATH;
    auto r = RunProcess(bin + " level stats --jobs x 2>&1 >/dev/null");
    EXPECT_EQ(r.code, 2);
    // The parser's own message has neither the program name in front nor the hint after it; both
    // are added when the error is printed.
    EXPECT_EQ(r.out, "carom: --jobs: expected a whole number of at least 1, got \"x\"\nTry 'carom --help'.\n");
    // Every command has a help of its own that names each of its options, on stdout, exit 0.
    struct Help {
        std::string line;
        std::vector<std::string> mentions;
    };
    // An empty line stands for the program's own help, and a group name such as "level" for the
    // list of its commands.
    for (const Help& h : std::vector<Help>{
             {"", {"--headless", "--frames N", "--screenshot FILE", "--size WxH", "--width W", "--height H", "--fullscreen",
                   "--seed N", "--data DIR", "--save-dir DIR", "--level G-S", "--autoplay", "--levels N",
                   "--ads-fill RATE", "--analytics-log FILE", "--date YYYY-MM-DD", "--physics-time", "--version", "level",
                   "skins", "prefs"}},
             {"level", {"check", "solve", "replay", "stats", "sheet", "picture"}},
             {"level check", {"PATH"}},
             {"level solve", {"--output DIR", "--jobs N", "PATH"}},
             {"level stats", {"--json", "--check", "--fast", "--jobs N", "--bands FILE", "PATH"}},
             {"level sheet", {"OUT", "--jobs N", "PATH"}},
             {"level picture", {"FILE", "OUT"}},
             {"skins", {"check", "sheet"}},
             {"skins sheet", {"OUT"}},
             {"prefs", {"list", "get", "delete", "reset", "--save-dir"}},
             {"prefs get", {"KEY"}},
             {"prefs delete", {"KEY"}}}) {
        auto help = RunProcess(bin + " " + h.line + " --help 2>&1");
        EXPECT_EQ(help.code, 0) << h.line;
        // The space after the command makes sure that its full name is matched and not the start
        // of a longer one. With an empty line the space after "carom" already does this.
        EXPECT_NE(help.out.find("Usage: carom " + h.line + (h.line.empty() ? "" : " ")), std::string::npos) << help.out;
        for (const auto& m : h.mentions) EXPECT_NE(help.out.find(m), std::string::npos) << h.line << " --help: " << m;
        // Walks the output line by line without copying it. For "ab\ncd" it measures 0 to 2, then
        // 3 to 5; the last line has no newline, so its end is the text's size, and the next start
        // of 6 ends the loop.
        for (size_t start = 0, end; start < help.out.size(); start = end + 1) {
            end = help.out.find('\n', start);
            if (end == std::string::npos) end = help.out.size();
            // Help lines must fit a terminal 80 columns wide; the count is in bytes and leaves out
            // the newline.
            EXPECT_LE(end - start, 80u) << h.line << " --help: " << help.out.substr(start, end - start);
        }
    }
}
