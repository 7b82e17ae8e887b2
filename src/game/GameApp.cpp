/*
 * Turns the command line into an exit code, either by running one tool command (prefs, skins or
 * level) or by playing the game. Main parses the options and sets the data root and layers, which
 * both paths need, and only then branches. The game path takes the save directory's lock, opens
 * the store, builds the scene and hands it to a headless or windowed runner, then saves and
 * unwinds. Tool commands return before that and fetch what they need themselves. Exit code 0 means
 * success, 1 a failed task, and 2 that the options, data or settings could not be used.
 */
#include "game/GameApp.h"

#include "game/Autoplay.h"
#include "game/CommandLine.h"
#include "game/GameKeys.h"
#include "game/LevelSolver.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>

#include "ads/GameAnalyticMgr.h"
#include "foundation/StoredInt.h"
#include "game/LevelChecker.h"
#include "game/DifficultyBands.h"
#include "game/LevelOverlay.h"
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
#include "platform/physics/PhysicsWorld.h"
#include "platform/publisher/PublisherSdk.h"
#include "platform/render/Screen.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SaveDirectoryLock.h"

#include <SDL.h>

namespace carom {

namespace fs = std::filesystem;

namespace {

// The window's last windowed size and position and its fullscreen state, kept with the progress.
constexpr const char* kWindowX = "window_x";
constexpr const char* kWindowY = "window_y";
constexpr const char* kWindowWidth = "window_width";
constexpr const char* kWindowHeight = "window_height";
// Kept as 0 or 1, since the store's integers carry the flag.
constexpr const char* kWindowFullscreen = "window_fullscreen";

// Each value is read with a default and a range. The default size 540x960 and the smallest size
// 90x160 have the same 9:16 portrait shape. Main calls this only when a width has been stored, so
// a first run leaves the placement to the runner.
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
    // A placement without a real size is dropped whole, position included, so the last usable one
    // stays in the store.
    if (p.width <= 0 || p.height <= 0) return;
    store.SetInt(kWindowX, p.x);
    store.SetInt(kWindowY, p.y);
    store.SetInt(kWindowWidth, p.width);
    store.SetInt(kWindowHeight, p.height);
    store.SetInt(kWindowFullscreen, p.fullscreen ? 1 : 0);
}

// The lock, prefs.db, the publisher reports and the screenshots all go through this function, so
// --save-dir style overrides move them together.
fs::path SaveDirectory(const GameOptions& o) {
    return o.saveDir.empty() ? engine::KeyValueStore::DefaultDirectory() : fs::path(o.saveDir);
}

std::unique_ptr<engine::KeyValueStore> OpenStore(const GameOptions& o) {
    fs::path dir = SaveDirectory(o);
    // On failure the path is logged here and null is returned; callers only have to exit with 1.
    auto store = engine::KeyValueStore::Open(dir / "prefs.db");
    if (!store) engine::Log::Error("the save file " + (dir / "prefs.db").string() + " could not be opened");
    return store;
}

// Handles list, reset and delete by name and treats the rest as a read of one key. A key that is
// not set gives exit code 1 and a message on stderr, so a script can tell it from a key with an
// empty value.
int PrefsCommand(const GameOptions& o) {
    const std::string& what = o.command[1];
    // Changes would be lost under a running game, which keeps its own view of the store: they
    // wait for the save directory's lock. Reading does not.
    std::unique_ptr<engine::SaveDirectoryLock> lock;
    // The lock is declared before the store and so is released after the store is destroyed, which
    // keeps the whole change under it.
    if (what == "delete" || what == "reset") {
        std::string error;
        lock = engine::SaveDirectoryLock::Acquire(SaveDirectory(o), &error);
        if (!lock) {
            std::fprintf(stderr, "carom: %s\n", error.c_str());
            return 1;
        }
    }
    auto store = OpenStore(o);
    if (!store) return 1;
    if (what == "list") {
        // A key whose value has no text form is still listed, with nothing after the equals sign.
        for (const auto& k : store->Keys()) std::printf("%s=%s\n", k.c_str(), store->ValueText(k).value_or("").c_str());
        return 0;
    }
    if (what == "reset") return store->DeleteAll() ? 0 : 1;
    if (what == "delete") return store->DeleteKey(o.key) ? 0 : 1;
    auto v = store->ValueText(o.key);
    if (!v) {
        std::fprintf(stderr, "carom: %s: not set\n", o.key.c_str());
        return 1;
    }
    std::printf("%s\n", v->c_str());
    return 0;
}

// Reads the level's id from the file name alone. Level_12_3.json has the stem Level_12_3 and gives
// group 12, sub-level 3. Level_12_6 fails the pattern, and Level_99999999999_1 matches it but is
// refused by ParseNumber because the group does not fit an int.
std::optional<GameLogic::LevelID> LevelOfFile(const fs::path& file) {
    static const std::regex kName(R"(Level_(\d+)_([1-5]))");
    std::smatch m;
    std::string stem = file.stem().string();
    int group = 0;
    if (!std::regex_match(stem, m, kName) || !engine::ParseNumber(m[1].str(), group)) return std::nullopt;
    // The pattern allows exactly one digit here, so subtracting '0' is the whole conversion: '3'
    // becomes 3.
    return GameLogic::LevelID{group, m[2].str()[0] - '0'};
}

// Works through the files one by one. A bad file is reported and counted, and the loop goes on, so
// one run shows every failure; the exit code is 1 if there was at least one.
int SolveOrReplay(const GameOptions& o, const std::vector<fs::path>& files) {
    bool solve = o.command[1] == "solve";
    std::error_code same;
    // With an error code argument, equivalent returns false instead of throwing when a path does
    // not exist. A machine without the source tree is therefore refused here too, before any
    // search has started.
    if (solve && o.output.empty() && !fs::equivalent(engine::Resources::Root(), CAROM_SOURCE_DATA_DIR, same)) {
        std::fprintf(stderr, "carom: level solve: the data in %s is not a source tree; give --output DIR\n",
                     engine::Resources::Root().string().c_str());
        return 2;
    }
    // The directory is made before the loop so that an unusable path shows up at once and not
    // after a long search. One that already exists is no error.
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
            // The file given is the level solved, wherever it lies: it is laid over the data as
            // that level. One that is not the data's own has no place among its solutions.
            nlohmann::json doc;
            // An empty file ends in the catch as well, since parse throws when there is nothing to
            // read.
            try {
                std::ifstream in(f, std::ios::binary);
                doc = nlohmann::json::parse(in);
            } catch (const nlohmann::json::exception& e) {
                std::printf("%s: invalid JSON: %s\n", f.string().c_str(), e.what());
                ++failures;
                continue;
            }
            const fs::path fileRoot = LevelOverlay::DataRootOf(f);
            std::error_code ec;
            // Without --output the solution goes under the data root, so the file must belong to
            // that same root. With --output this test is skipped and a level from elsewhere is
            // accepted.
            if (o.output.empty() && (fileRoot.empty() || !fs::equivalent(fileRoot, engine::Resources::Root(), ec))) {
                std::printf("%s: not a level of the data in %s; give --output DIR for its solution\n", f.string().c_str(),
                            engine::Resources::Root().string().c_str());
                ++failures;
                continue;
            }
            std::optional<Solution> sol;
            {
                // The overlay must live for the whole search, because the search is given only the
                // level's id and not the document. The inner block ends it before the solution is
                // saved. Progress lines go to stderr, which keeps stdout for the results.
                LevelOverlay overlay(fileRoot, f.stem().string(), doc);
                sol = LevelSolver::Search(*id, LevelSolver::Options{}, WorkerPool(o.jobs.value_or(WorkerPool::DefaultJobs())),
                                          [](const std::string& line) { std::fprintf(stderr, "carom: %s\n", line.c_str()); })
                          .solution;
            }
            std::string error;
            // Save runs only if the search found something, so error stays empty when there was no
            // solution and holds the reason when writing failed.
            if (!sol || !sol->Save(solutionFile, &error)) {
                std::printf("%s: no solution found%s\n", f.string().c_str(), error.empty() ? "" : (" (" + error + ")").c_str());
                ++failures;
                continue;
            }
            std::printf("%s: solved in %zu shots -> %s\n", f.string().c_str(), sol->shots.size(), solutionFile.string().c_str());
        } else {
            std::string error;
            // A replay takes its solution from the data root; the file given supplies just the
            // level's id and the name to print.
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
        // Piped output is block-buffered, so without the flush a finished level would not show
        // until much later.
        std::fflush(stdout);
    }
    return failures == 0 ? 0 : 1;
}

int SkinsCommand(const GameOptions& o) {
    if (o.command[1] == "sheet") return SkinSheet::Run(o.app, o.image);
    std::vector<std::string> problems;
    SkinChecker::Check(problems);
    for (auto& p : problems) std::printf("%s\n", p.c_str());
    std::printf("skin catalogue checked, %zu problem(s)\n", problems.size());
    return problems.empty() ? 0 : 1;
}

// `level stats`: one report per level, as text or one JSON object a line; with --check, exit 1
// when a level fails its proof, leaves its group's difficulty band or has another problem.
int StatsCommand(const GameOptions& o) {
    // The --fast option switches off both the solver's search and the proofs, leaving the cheaper
    // figures.
    LevelStats::Options options;
    options.jobs = o.jobs.value_or(WorkerPool::DefaultJobs());
    if (o.fast) {
        options.search = false;
        options.proofs = false;
    }
    bool json = o.json, check = o.check;
    fs::path bandsFile = o.bands.empty() ? engine::Resources::Root() / "Settings" / "DifficultyBands.json" : fs::path(o.bands);
    std::vector<std::string> paths = o.paths;
    std::string error;
    auto bands = DifficultyBands::Load(bandsFile, &error);
    // The bands are loaded before any level is measured, so a malformed file costs no measuring
    // time.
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
        // Band problems join the level's own before Passes is asked, so a level outside its band
        // counts as failing and the problem travels with its report.
        for (auto& p : bands->Check(r)) r.problems.push_back(p);
        if (!r.Passes()) ++failing;
        std::printf("%s", json ? (r.ToJson().dump() + "\n").c_str() : r.ToText().c_str());
        std::fflush(stdout);
        // The report is moved only after it has been printed and counted. The whole list is kept
        // because CheckGroups compares levels with one another.
        reports.push_back(std::move(r));
    }
    // Whole groups: their means and their order.
    auto groupProblems = bands->CheckGroups(reports);
    for (const auto& p : groupProblems)
        std::printf("%s\n", json ? nlohmann::json{{"group problem", p}}.dump().c_str() : p.c_str());
    // The summary is not a JSON object, so it is left out when --json asks for one object a line.
    if (!json) std::printf("%zu level(s) measured, %d failing, %zu group problem(s)\n", files.size(), failing, groupProblems.size());
    // With 2 failing levels the exit code is 0 without --check and 1 with it. A problem from
    // expanding the paths gives 1 in both cases.
    return !problems.empty() || (check && (failing > 0 || !groupProblems.empty())) ? 1 : 0;
}

// Picks the level tool by name. What is not stats, picture, sheet or check falls through to
// SolveOrReplay, which tells solve from replay itself.
int LevelCommand(const GameOptions& o) {
    const std::string& what = o.command[1];
    if (what == "stats") return StatsCommand(o);
    if (what == "picture") return LevelSheet::Picture(o.app, o.levelFile, o.image);
    if (what == "sheet") {
        std::error_code ec;
        // On Linux this link names the running binary. It is used because argv[0] may be a bare
        // name found through PATH or a relative path.
        fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec) {
            std::fprintf(stderr, "carom: the program's own path cannot be read: %s\n", ec.message().c_str());
            return 1;
        }
        return LevelSheet::Run(exe.string(), o.app, o.image, o.paths, o.jobs.value_or(4));
    }
    std::vector<std::string> args = o.paths;
    if (args.empty()) args.push_back((engine::Resources::Root() / "Prefabs" / "Level").string());
    std::vector<std::string> problems;
    auto files = LevelChecker::Expand(args, problems);
    if (what != "check") {
        for (auto& p : problems) std::printf("%s\n", p.c_str());
        // One bad path stops the command before anything is solved or replayed, unlike check,
        // which goes on with the files it did find.
        return problems.empty() ? SolveOrReplay(o, files) : 1;
    }
    LevelChecker::Options checkOptions;
    checkOptions.requireSolution = true;
    LevelChecker checker(checkOptions);
    // CheckFile appends to the list that already holds the path problems, so the total and the
    // exit code cover both kinds.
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
        std::fprintf(stderr, "carom: %s\n%s\n", error.c_str(), CommandLine::TryHelp);
        return 2;
    }
    if (o.help) {
        std::printf("%s", o.helpText.c_str());
        return 0;
    }
    if (o.version) {
        std::printf("carom %s\n", CAROM_VERSION);
        return 0;
    }
    // Reported on every way out below, the tool commands' included.
    struct PhysicsTimeReport {
        bool on;
        // A destructor does the reporting so that early returns are covered. The object is
        // declared before the scene and the store, so it runs after both are gone.
        ~PhysicsTimeReport() {
            if (!on) return;
            auto t = engine::PhysicsWorld::StepTimingTotals();
            std::fprintf(stderr, "carom: physics: %lld steps, %.3f s of CPU in the physics engine\n",
                         static_cast<long long>(t.steps), t.cpuSeconds);
        }
    } physicsTimeReport{o.physicsTime};
    engine::PhysicsWorld::SetStepTiming(o.physicsTime);
    // The root has to be set before LoadLayers and the tool commands, which find their files
    // through it.
    engine::Resources::SetRoot(o.app.dataDir.empty() ? engine::Resources::DefaultRoot(argv[0]) : fs::path(o.app.dataDir));
    if (!SceneSetup::LoadLayers(&error)) {
        std::fprintf(stderr, "carom: %s\n", error.c_str());
        return 2;
    }
    // Commands return before the game's lock is taken, so they can run beside an open game; prefs
    // takes the lock itself when it changes something.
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
    // Declared after the lock, so the store is destroyed while the directory is still held.
    auto store = OpenStore(o);
    if (!store) return 1;
    // The current store is a plain pointer to an object this function owns, so it is cleared again
    // before the function returns normally.
    engine::KeyValueStore::SetCurrent(store.get());
    if (o.date) engine::WallClock::SetDate(*o.date);
    engine::PublisherSdk::SetFillOverride(o.adsFill);
    engine::PublisherSdk::SetReportDirectory(SaveDirectory(o).string());
    if (!o.analyticsLog.empty() && !GameAnalyticMgr::SetLogFile(o.analyticsLog)) return 1;
    // A given seed makes the random sequence repeatable; only its low 32 bits are used. Otherwise
    // the clock's tick count supplies one that differs from run to run.
    engine::Random::Seed(o.app.seed ? static_cast<uint32_t>(*o.app.seed)
                                    : static_cast<uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()));

    engine::Scene scene;
    scene.MakeActive();
    engine::Screen::SetSize(o.app.width, o.app.height);
    scene.GetInput().SetScreenSize(o.app.width, o.app.height);

    bool headless = o.app.headless;
    engine::AudioDevice::Options audioOptions;
    audioOptions.headless = headless || o.autoplay;
    int code = 0;
    std::unique_ptr<Autoplay> bot;
    // The bot plays on a store of its own, so a demo never touches the player's progress.
    std::unique_ptr<engine::KeyValueStore> botStore;
    // From here code that asks for the current store gets the bot's, while store still refers to
    // the player's file.
    if (o.autoplay) {
        botStore = engine::KeyValueStore::OpenInMemory();
        engine::KeyValueStore::SetCurrent(botStore.get());
    }

    // A generic lambda, because the headless and windowed runners are different types that share
    // these calls. Hooks and screens are attached before the scene is built, and the screens'
    // object lives until Run returns.
    auto run = [&](auto& runner) {
        runner.AddFrameStartHook([&](double) {
            scene.GetInput().BeginFrame();
            // The hook is registered before the bot exists, so the pointer is tested on each
            // frame. The input's new frame begins first and the bot acts within it.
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
        // In autoplay the bot's verdict replaces the runner's code, so a run that ends normally
        // can still report failure.
        return bot ? bot->ExitCode() : rc;
    };

    if (headless) {
        engine::AudioDevice::Instance().Open(audioOptions);
        engine::HeadlessRunner runner(scene, o.app);
        runner.GetRenderer().SetPictureless(true);  // no image is ever made headless
        // Set before run builds the scene, so that the setting already applies to textures and
        // meshes loaded while building.
        engine::Texture::SetDecodeOnFirstUse(true);
        engine::Mesh::SetDecodeOnFirstUse(true);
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
        // Screen and Input now measure the drawable in pixels (the runner keeps them so); the
        // pointer arrives in window points, which the adapter scales to them.
        if (auto icon = engine::Resources::Resolve("Icons/carom-256.png", {})) runner.SetIcon(icon->string());
        // The audio device opens once the window is up: nothing plays before the scene is built.
        engine::AudioDevice::Instance().Open(audioOptions);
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
        // Size events report only later changes, so the adapter needs the starting size from SDL
        // before the first pointer event.
        int windowWidth = 0, windowHeight = 0;
        SDL_GetWindowSize(runner.Window(), &windowWidth, &windowHeight);
        adapter.SetWindowSize(windowWidth, windowHeight);
        runner.AddEventHandler([&](const SDL_Event& e) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                adapter.SetWindowSize(e.window.data1, e.window.data2);
            // The window size is followed in autoplay too, but the person's pointer and keys stop
            // here so that they cannot disturb the bot. Held-down keys are filtered below, so a
            // key acts once per press.
            if (bot) return;
            adapter.Handle(e);
            if (e.type == SDL_KEYDOWN && !e.key.repeat) GameKeys::HandleKey(e.key.keysym.sym);
        });
        runner.SetScreenshotDirectory((SaveDirectory(o) / "screenshots").string());
        code = run(runner);
        // Only put into the store here; the Save near the end of the function writes it out with
        // the progress.
        if (!o.autoplay) StorePlacement(*store, runner.CurrentPlacement());
        // The player may not see a terminal; a scripted run (a frame budget, the bot) is not
        // stopped by a dialog that waits for a click.
        if (!scene.Failure().empty() && o.app.frames <= 0 && !o.autoplay)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Carom", scene.Failure().c_str(), runner.Window());
    }
    // A failed scene overrides the code from the run, so even a runner or bot that returned 0 ends
    // in exit code 1.
    if (!scene.Failure().empty()) {
        std::fprintf(stderr, "carom: %s\n", scene.Failure().c_str());
        code = 1;
    }
    engine::AudioDevice::Instance().Close();
    // The bot was built on the scene, so it is released while the scene still exists.
    bot.reset();
    store->Save();
    // The scene is destroyed after this point, so code that asks for the current store during its
    // teardown gets null and has to test for it, as FirstSetup does.
    engine::KeyValueStore::SetCurrent(nullptr);
    GameAnalyticMgr::SetLogFile("");
    return code;
}

}  // namespace carom
