#include "game/GameApp.h"

#include "game/Autoplay.h"
#include "game/GameKeys.h"
#include "game/LevelSolver.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "ads/GameAnalyticMgr.h"
#include "foundation/StoredInt.h"
#include "game/LevelChecker.h"
#include "game/DifficultyBands.h"
#include "game/LevelSheet.h"
#include "game/LevelStats.h"
#include "game/WorkerPool.h"
#include "game/SceneSetup.h"
#include "game/SkinChecker.h"
#include "game/SkinSheet.h"
#include "level/LevelManager.h"
#include "platform/app/AppUI.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/WindowedRunner.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/ParseNumber.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputAdapter.h"
#include "platform/log/Log.h"
#include "platform/native/NativeVibrationPlugin.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SaveDirectoryLock.h"

#include <SDL.h>

namespace carom {

namespace fs = std::filesystem;

bool GameOptions::Parse(int argc, const char* const* argv, GameOptions& out, std::string& error) {
    std::vector<std::string> rest;
    if (!engine::AppOptions::Parse(argc, argv, out.app, rest, error)) return false;
    auto value = [&](size_t& i, const std::string& flag, std::string& v) {
        const std::string& a = rest[i];
        if (a.size() > flag.size() && a[flag.size()] == '=') {
            v = a.substr(flag.size() + 1);
            return true;
        }
        if (i + 1 >= rest.size()) {
            error = flag + ": missing value";
            return false;
        }
        v = rest[++i];
        return true;
    };
    auto is = [](const std::string& a, const std::string& flag) {
        return a == flag || (a.rfind(flag + "=", 0) == 0);
    };
    for (size_t i = 0; i < rest.size(); ++i) {
        const std::string& a = rest[i];
        std::string v;
        if (is(a, "--level") && out.command.empty()) {
            if (!value(i, "--level", v)) return false;
            static const std::regex kId(R"((\d+)-([1-5]))");
            std::smatch m;
            if (!std::regex_match(v, m, kId)) {
                error = "--level: expected GROUP-SUB with SUB 1 to 5 (for example 1-2), got \"" + v + "\"";
                return false;
            }
            int group = 0;
            if (!engine::ParseNumber(m[1].str(), group)) {
                error = "--level: group " + m[1].str() + " is out of range";
                return false;
            }
            out.level = GameLogic::LevelID{group, m[2].str()[0] - '0'};
        } else if (is(a, "--save-dir")) {
            if (!value(i, "--save-dir", v)) return false;
            if (v.empty()) {
                error = "--save-dir: expected a directory";
                return false;
            }
            out.saveDir = v;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (is(a, "--levels")) {
            if (!value(i, "--levels", v)) return false;
            if (!engine::ParseNumber(v, out.autoplayLevels) || out.autoplayLevels < 1) {
                error = "--levels: expected a whole number of at least 1, got \"" + v + "\"";
                return false;
            }
        } else if (is(a, "--ads-fill")) {
            if (!value(i, "--ads-fill", v)) return false;
            float fill = 0.0f;
            if (!engine::ParseNumber(v, fill) || !(fill >= 0.0f && fill <= 1.0f)) {
                error = "--ads-fill: expected 0, 1 or a rate between them, got \"" + v + "\"";
                return false;
            }
            out.adsFill = fill;
        } else if (is(a, "--analytics-log")) {
            if (!value(i, "--analytics-log", v)) return false;
            if (v.empty()) {
                error = "--analytics-log: expected a file name";
                return false;
            }
            out.analyticsLog = v;
        } else if (is(a, "--date")) {
            if (!value(i, "--date", v)) return false;
            out.date = engine::WallClock::ParseIsoDate(v);
            if (!out.date) {
                error = "--date: expected a calendar date YYYY-MM-DD, got \"" + v + "\"";
                return false;
            }
        } else if (is(a, "--output") && !out.command.empty()) {
            if (!value(i, "--output", v)) return false;
            if (v.empty()) {
                error = "--output: expected a directory";
                return false;
            }
            out.output = v;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--version") {
            out.version = true;
        } else if (!out.command.empty() || a == "level" || a == "prefs" || a == "skins") {
            out.command.push_back(a);
        } else {
            error = a + ": unknown argument (see README.md for the command line)";
            return false;
        }
    }
    return true;
}

const char* GameOptions::Usage() {
    return "usage: carom [--headless] [--frames N] [--screenshot FILE] [--size WxH] [--fullscreen] [--seed N]\n"
           "             [--data DIR] [--save-dir DIR] [--level G-S] [--autoplay [--levels N]]\n"
           "             [--ads-fill 0|1|RATE] [--analytics-log FILE] [--date YYYY-MM-DD]\n"
           "       carom level check|solve|replay [FILE|DIR...]   (solve: [--output DIR])\n"
           "       carom level stats [--json] [--check] [--fast] [--jobs N] [--bands FILE] [FILE|DIR...]\n"
           "       carom level sheet OUT.png [--jobs N] [FILE|DIR...] | picture FILE OUT.png\n"
           "       carom skins check | sheet OUT.png\n"
           "       carom prefs list | get KEY | delete KEY | reset   [--save-dir DIR]\n"
           "       carom --help | --version\n";
}

namespace {

// The window's last windowed size and position and its fullscreen state, kept with the progress.
constexpr const char* kWindowX = "window_x";
constexpr const char* kWindowY = "window_y";
constexpr const char* kWindowWidth = "window_width";
constexpr const char* kWindowHeight = "window_height";
constexpr const char* kWindowFullscreen = "window_fullscreen";

engine::WindowedRunner::Placement StoredPlacement() {
    engine::WindowedRunner::Placement p;
    p.x = StoredInt::Read(kWindowX, 0, -100000, 100000);
    p.y = StoredInt::Read(kWindowY, 0, -100000, 100000);
    p.width = StoredInt::Read(kWindowWidth, 540, 90, 16384);
    p.height = StoredInt::Read(kWindowHeight, 960, 160, 16384);
    p.fullscreen = StoredInt::Read(kWindowFullscreen, 0, 0, 1) == 1;
    return p;
}

void StorePlacement(engine::KeyValueStore& store, const engine::WindowedRunner::Placement& p) {
    if (p.width <= 0 || p.height <= 0) return;
    store.SetInt(kWindowX, p.x);
    store.SetInt(kWindowY, p.y);
    store.SetInt(kWindowWidth, p.width);
    store.SetInt(kWindowHeight, p.height);
    store.SetInt(kWindowFullscreen, p.fullscreen ? 1 : 0);
}

fs::path SaveDirectory(const GameOptions& o) {
    return o.saveDir.empty() ? engine::KeyValueStore::DefaultDirectory() : fs::path(o.saveDir);
}

std::unique_ptr<engine::KeyValueStore> OpenStore(const GameOptions& o) {
    fs::path dir = SaveDirectory(o);
    auto store = engine::KeyValueStore::Open(dir / "prefs.db");
    if (!store) engine::Log::Error("the save file " + (dir / "prefs.db").string() + " could not be opened");
    return store;
}

int PrefsCommand(const GameOptions& o) {
    const auto& c = o.command;
    bool withKey = c.size() == 3 && (c[1] == "get" || c[1] == "delete");
    bool bare = c.size() == 2 && (c[1] == "list" || c[1] == "reset");
    if (!withKey && !bare) {
        std::fprintf(stderr, "carom: usage: carom prefs list | get KEY | delete KEY | reset  [--save-dir DIR]\n");
        return 2;
    }
    // Changes would be lost under a running game, which keeps its own view of the store: they
    // wait for the save directory's lock. Reading does not.
    std::unique_ptr<engine::SaveDirectoryLock> lock;
    if (c[1] == "delete" || c[1] == "reset") {
        std::string error;
        lock = engine::SaveDirectoryLock::Acquire(SaveDirectory(o), &error);
        if (!lock) {
            std::fprintf(stderr, "carom: %s\n", error.c_str());
            return 1;
        }
    }
    auto store = OpenStore(o);
    if (!store) return 1;
    if (c[1] == "list") {
        for (const auto& k : store->Keys()) std::printf("%s=%s\n", k.c_str(), store->ValueText(k).value_or("").c_str());
        return 0;
    }
    if (c[1] == "reset") return store->DeleteAll() ? 0 : 1;
    if (c[1] == "delete") return store->DeleteKey(c[2]) ? 0 : 1;
    auto v = store->ValueText(c[2]);
    if (!v) {
        std::fprintf(stderr, "carom: %s: not set\n", c[2].c_str());
        return 1;
    }
    std::printf("%s\n", v->c_str());
    return 0;
}

std::optional<GameLogic::LevelID> LevelOfFile(const fs::path& file) {
    static const std::regex kName(R"(Level_(\d+)_([1-5]))");
    std::smatch m;
    std::string stem = file.stem().string();
    int group = 0;
    if (!std::regex_match(stem, m, kName) || !engine::ParseNumber(m[1].str(), group)) return std::nullopt;
    return GameLogic::LevelID{group, m[2].str()[0] - '0'};
}

int SolveOrReplay(const GameOptions& o, const std::vector<fs::path>& files) {
    bool solve = o.command[1] == "solve";
    std::error_code same;
    if (solve && o.output.empty() && !fs::equivalent(engine::Resources::Root(), CAROM_SOURCE_DATA_DIR, same)) {
        std::fprintf(stderr, "carom: level solve: the data in %s is not a source tree; give --output DIR\n",
                     engine::Resources::Root().string().c_str());
        return 2;
    }
    if (solve && !o.output.empty()) {
        std::error_code ec;
        fs::create_directories(o.output, ec);
        if (ec) {
            std::fprintf(stderr, "carom: --output %s: %s\n", o.output.c_str(), ec.message().c_str());
            return 1;
        }
    }
    int failures = 0;
    for (const auto& f : files) {
        auto id = LevelOfFile(f);
        if (!id) {
            std::printf("%s: file name must be Level_<group>_<1..5>.json with a group that fits an int\n",
                        f.string().c_str());
            ++failures;
            continue;
        }
        // Solutions are written to --output, else beside the levels of a source tree; never into
        // an installed data directory.
        fs::path solutionFile = solve && !o.output.empty()
                                    ? fs::path(o.output) / Solution::PathFor("", *id).filename()
                                    : Solution::PathFor(engine::Resources::Root(), *id);
        if (solve) {
            auto sol = LevelSolver::Search(*id, LevelSolver::Options{}, WorkerPool(WorkerPool::DefaultJobs()),
                                           [](const std::string& line) { std::fprintf(stderr, "carom: %s\n", line.c_str()); })
                           .solution;
            std::string error;
            if (!sol || !sol->Save(solutionFile, &error)) {
                std::printf("%s: no solution found%s\n", f.string().c_str(), error.empty() ? "" : (" (" + error + ")").c_str());
                ++failures;
                continue;
            }
            std::printf("%s: solved in %zu shots -> %s\n", f.string().c_str(), sol->shots.size(), solutionFile.string().c_str());
        } else {
            std::string error;
            auto sol = Solution::Load(solutionFile, &error);
            if (!sol) {
                std::printf("%s\n", error.c_str());
                ++failures;
                continue;
            }
            ReplayResult r = LevelSolver::Replay(*sol);
            if (r.won)
                std::printf("%s: won in %d shots (state %016llx)\n", f.string().c_str(), r.shots,
                            static_cast<unsigned long long>(r.hash));
            else {
                std::printf("%s: lost (%s)\n", f.string().c_str(), r.detail.c_str());
                ++failures;
            }
        }
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

int SkinsCommand(const GameOptions& o) {
    const auto& c = o.command;
    if (c.size() == 2 && c[1] == "check") {
        std::vector<std::string> problems;
        SkinChecker::Check(problems);
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        std::printf("skin catalogue checked, %zu problem(s)\n", problems.size());
        return problems.empty() ? 0 : 1;
    }
    if (c.size() == 3 && c[1] == "sheet") return SkinSheet::Run(o.app, c[2]);
    std::fprintf(stderr, "carom: usage: carom skins check | sheet OUT.png\n");
    return 2;
}

// `level stats`: one report per level, as text or one JSON object a line; with --check, exit 1
// when a level fails its proof, leaves its group's difficulty band or has another problem.
int StatsCommand(std::vector<std::string> args) {
    LevelStats::Options options;
    options.jobs = WorkerPool::DefaultJobs();
    bool json = false, check = false;
    fs::path bandsFile = engine::Resources::Root() / "Settings" / "DifficultyBands.json";
    std::vector<std::string> paths;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--json") {
            json = true;
        } else if (a == "--check") {
            check = true;
        } else if (a == "--fast") {
            options.search = false;
            options.proofs = false;
        } else if (a == "--jobs" || a.rfind("--jobs=", 0) == 0) {
            std::string v = a == "--jobs" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(7);
            if (!engine::ParseNumber(v, options.jobs) || options.jobs < 1) {
                std::fprintf(stderr, "carom: --jobs: expected a whole number of at least 1, got \"%s\"\n", v.c_str());
                return 2;
            }
        } else if (a == "--bands" || a.rfind("--bands=", 0) == 0) {
            std::string v = a == "--bands" ? (i + 1 < args.size() ? args[++i] : "") : a.substr(8);
            if (v.empty()) {
                std::fprintf(stderr, "carom: --bands: expected a file\n");
                return 2;
            }
            bandsFile = v;
        } else if (a.rfind("--", 0) == 0) {
            std::fprintf(stderr, "carom: %s: unknown option of level stats\n", a.c_str());
            return 2;
        } else {
            paths.push_back(a);
        }
    }
    std::string error;
    auto bands = DifficultyBands::Load(bandsFile, &error);
    if (!bands) {
        std::fprintf(stderr, "carom: %s\n", error.c_str());
        return 2;
    }
    if (paths.empty()) paths.push_back((engine::Resources::Root() / "Prefabs" / "Level").string());
    std::vector<std::string> problems;
    auto files = LevelChecker::Expand(paths, problems);
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    int failing = 0;
    std::vector<LevelStatsReport> reports;
    for (const auto& f : files) {
        LevelStatsReport r = LevelStats::Measure(f, options);
        for (auto& p : bands->Check(r)) r.problems.push_back(p);
        if (!r.Passes()) ++failing;
        std::printf("%s", json ? (r.ToJson().dump() + "\n").c_str() : r.ToText().c_str());
        std::fflush(stdout);
        reports.push_back(std::move(r));
    }
    // Whole groups: their means and their order.
    auto groupProblems = bands->CheckGroups(reports);
    for (const auto& p : groupProblems)
        std::printf("%s\n", json ? nlohmann::json{{"group problem", p}}.dump().c_str() : p.c_str());
    if (!json) std::printf("%zu level(s) measured, %d failing, %zu group problem(s)\n", files.size(), failing, groupProblems.size());
    return !problems.empty() || (check && (failing > 0 || !groupProblems.empty())) ? 1 : 0;
}

int LevelCommand(const GameOptions& o) {
    const auto& c = o.command;
    if (c.size() >= 2 && c[1] == "stats") return StatsCommand({c.begin() + 2, c.end()});
    if (c.size() == 4 && c[1] == "picture") return LevelSheet::Picture(o.app, c[2], c[3]);
    if (c.size() >= 3 && c[1] == "sheet") {
        std::error_code ec;
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) {
            std::fprintf(stderr, "carom: the program's own path cannot be read: %s\n", ec.message().c_str());
            return 1;
        }
        std::vector<std::string> args;
        int jobs = 4;
        for (size_t i = 3; i < c.size(); ++i) {
            if (c[i] == "--jobs" || c[i].rfind("--jobs=", 0) == 0) {
                std::string v = c[i] == "--jobs" ? (i + 1 < c.size() ? c[++i] : "") : c[i].substr(7);
                if (!engine::ParseNumber(v, jobs) || jobs < 1) {
                    std::fprintf(stderr, "carom: --jobs: expected a whole number of at least 1, got \"%s\"\n", v.c_str());
                    return 2;
                }
            } else {
                args.push_back(c[i]);
            }
        }
        return LevelSheet::Run(exe.string(), o.app, c[2], args, jobs);
    }
    if (c.size() < 2 || (c[1] != "check" && c[1] != "solve" && c[1] != "replay")) {
        std::fprintf(stderr,
                     "carom: usage: carom level check|solve|replay|stats [FILE|DIR...] (solve: [--output DIR])\n"
                     "       carom level sheet OUT.png [--jobs N] [FILE|DIR...] | picture FILE OUT.png\n");
        return 2;
    }
    std::vector<std::string> args(c.begin() + 2, c.end());
    if (args.empty()) args.push_back((engine::Resources::Root() / "Prefabs" / "Level").string());
    std::vector<std::string> problems;
    auto files = LevelChecker::Expand(args, problems);
    if (c[1] != "check") {
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        return problems.empty() ? SolveOrReplay(o, files) : 1;
    }
    LevelChecker::Options checkOptions;
    checkOptions.requireSolution = true;
    LevelChecker checker(checkOptions);
    for (auto& f : files) checker.CheckFile(f, problems);
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    std::printf("%zu level(s) checked, %zu problem(s)\n", files.size(), problems.size());
    return problems.empty() ? 0 : 1;
}

}  // namespace

int GameApp::Main(int argc, char** argv) {
    GameOptions o;
    std::string error;
    if (!GameOptions::Parse(argc, argv, o, error)) {
        std::fprintf(stderr, "carom: %s\n%s", error.c_str(), GameOptions::Usage());
        return 2;
    }
    if (o.help) {
        std::printf("%s", GameOptions::Usage());
        return 0;
    }
    if (o.version) {
        std::printf("carom %s\n", CAROM_VERSION);
        return 0;
    }
    engine::Resources::SetRoot(o.app.dataDir.empty() ? engine::Resources::DefaultRoot(argv[0]) : fs::path(o.app.dataDir));
    if (!SceneSetup::LoadLayers(&error)) {
        std::fprintf(stderr, "carom: %s\n", error.c_str());
        return 2;
    }
    if (!o.command.empty()) {
        if (o.command[0] == "prefs") return PrefsCommand(o);
        if (o.command[0] == "skins") return SkinsCommand(o);
        return LevelCommand(o);
    }

    // One game per save directory: two would silently overwrite each other's progress.
    auto lock = engine::SaveDirectoryLock::Acquire(SaveDirectory(o), &error);
    if (!lock) {
        std::fprintf(stderr, "carom: %s\n", error.c_str());
        return 1;
    }
    auto store = OpenStore(o);
    if (!store) return 1;
    engine::KeyValueStore::SetCurrent(store.get());
    if (o.date) engine::WallClock::SetDate(*o.date);
    engine::PublisherSdk::SetFillOverride(o.adsFill);
    engine::PublisherSdk::SetReportDirectory(SaveDirectory(o).string());
    if (!o.analyticsLog.empty() && !GameAnalyticMgr::SetLogFile(o.analyticsLog)) return 1;
    engine::Random::Seed(o.app.seed ? static_cast<uint32_t>(*o.app.seed)
                                    : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    engine::Scene scene;
    scene.MakeActive();
    engine::Screen::SetSize(o.app.width, o.app.height);
    scene.GetInput().SetScreenSize(o.app.width, o.app.height);

    bool headless = o.app.headless;
    engine::AudioDevice::Options audioOptions;
    audioOptions.headless = headless || o.autoplay;
    engine::AudioDevice::Instance().Open(audioOptions);
    int code = 0;
    std::unique_ptr<Autoplay> bot;
    // The bot plays on a store of its own, so a demo never touches the player's progress.
    std::unique_ptr<engine::KeyValueStore> botStore;
    if (o.autoplay) {
        botStore = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(botStore.get());
    }

    auto run = [&](auto& runner) {
        runner.AddFrameStartHook([&](double) {
            scene.GetInput().BeginFrame();
            if (bot) bot->BeforeFrame();
        });
        runner.AddPreStepHook([&](double dt) {
            engine::AudioDevice::Instance().SetPaused(scene.Paused());
            engine::AudioDevice::Instance().Advance(dt);
        });
        // The screens: laid out, hit-tested and drawn over the 3D scene (textures only in a window).
        engine::AppUI ui(scene);
        ui.Attach(runner);
        if (!SceneSetup::Build(scene, o.level)) return 1;
        if (o.autoplay) bot = std::make_unique<Autoplay>(scene, o.autoplayLevels);
        int rc = runner.Run();
        return bot ? bot->ExitCode() : rc;
    };

    if (headless) {
        engine::HeadlessRunner runner(scene, o.app);
        runner.GetRenderer().SetPictureless(true);  // no image is ever made headless
        code = run(runner);
    } else {
        engine::WindowedRunner runner(scene, o.app);
        // The window comes back where the player left it (the bot's runs neither read nor write it).
        if (!o.autoplay && store->HasKey(kWindowWidth)) runner.SetPlacement(StoredPlacement());
        runner.SetFitToDisplay(true);
        if (!runner.Open(&error)) {
            std::fprintf(stderr, "carom: %s\n", error.c_str());
            return 1;
        }
        // The runner may have fitted the window to the display.
        engine::Screen::SetSize(runner.Options().width, runner.Options().height);
        scene.GetInput().SetScreenSize(runner.Options().width, runner.Options().height);
        if (auto icon = engine::Resources::Resolve("Icons/carom-256.png", {})) runner.SetIcon(icon->string());
        // Controller rumble stands in for the phone's vibrator. The subsystem stays up until the
        // process ends: the vibration plug-in keeps its controllers for its whole life.
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
            engine::Log::Warningf("game controllers unavailable, vibration is only recorded: {}", SDL_GetError());
        engine::NativeVibrationPlugin* vibration = engine::NativeVibrationPlugin::getInstance("Main");
        vibration->OpenConnectedControllers();
        runner.AddEventHandler([vibration](const SDL_Event& e) {
            if (e.type == SDL_CONTROLLERDEVICEADDED || e.type == SDL_CONTROLLERDEVICEREMOVED) vibration->HandleEvent(e);
        });
        engine::SdlInputAdapter adapter(scene.GetInput());
        adapter.SetWindowSize(runner.Options().width, runner.Options().height);
        runner.AddEventHandler([&](const SDL_Event& e) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                adapter.SetWindowSize(e.window.data1, e.window.data2);
                engine::Screen::SetSize(e.window.data1, e.window.data2);
                scene.GetInput().SetScreenSize(e.window.data1, e.window.data2);
            }
            if (bot) return;
            adapter.Handle(e);
            if (e.type == SDL_KEYDOWN && !e.key.repeat) GameKeys::HandleKey(e.key.keysym.sym);
        });
        runner.SetScreenshotDirectory((SaveDirectory(o) / "screenshots").string());
        code = run(runner);
        if (!o.autoplay) StorePlacement(*store, runner.CurrentPlacement());
        // The player may not see a terminal; a scripted run (a frame budget, the bot) is not
        // stopped by a dialog that waits for a click.
        if (!scene.Failure().empty() && o.app.frames <= 0 && !o.autoplay)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Carom", scene.Failure().c_str(), runner.Window());
    }
    if (!scene.Failure().empty()) {
        std::fprintf(stderr, "carom: %s\n", scene.Failure().c_str());
        code = 1;
    }
    engine::AudioDevice::Instance().Close();
    bot.reset();
    store->Save();
    engine::KeyValueStore::SetCurrent(nullptr);
    GameAnalyticMgr::SetLogFile("");
    return code;
}

}  // namespace carom
