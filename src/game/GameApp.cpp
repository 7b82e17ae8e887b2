#include "game/GameApp.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <regex>

#include "game/LevelChecker.h"
#include "game/SceneSetup.h"
#include "level/LevelManager.h"
#include "platform/app/AppUI.h"
#include "platform/app/HeadlessRunner.h"
#include "platform/app/WindowedRunner.h"
#include "platform/audio/AudioDevice.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"
#include "platform/input/SdlInputAdapter.h"
#include "platform/log/Log.h"
#include "platform/render/Screen.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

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
        if (!out.command.empty()) {
            out.command.push_back(a);
        } else if (is(a, "--level")) {
            if (!value(i, "--level", v)) return false;
            static const std::regex kId(R"((\d+)-([1-5]))");
            std::smatch m;
            if (!std::regex_match(v, m, kId)) {
                error = "--level: expected GROUP-SUB with SUB 1 to 5 (for example 1-2), got \"" + v + "\"";
                return false;
            }
            out.level = GameLogic::LevelID{std::stoi(m[1].str()), std::stoi(m[2].str())};
        } else if (is(a, "--save-dir")) {
            if (!value(i, "--save-dir", v)) return false;
            out.saveDir = v;
        } else if (a == "--autoplay") {
            out.autoplay = true;
        } else if (is(a, "--levels")) {
            if (!value(i, "--levels", v)) return false;
            try {
                size_t used = 0;
                out.autoplayLevels = std::stoi(v, &used);
                if (used != v.size() || out.autoplayLevels < 1) throw std::invalid_argument(v);
            } catch (...) {
                error = "--levels: expected a whole number of at least 1, got \"" + v + "\"";
                return false;
            }
        } else if (a == "level" || a == "prefs") {
            out.command.push_back(a);
        } else {
            error = a + ": unknown argument (see README.md for the command line)";
            return false;
        }
    }
    return true;
}

namespace {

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
    if (c.size() != 3 || (c[1] != "get" && c[1] != "delete")) {
        std::fprintf(stderr, "usage: carom prefs get KEY | carom prefs delete KEY\n");
        return 2;
    }
    auto store = OpenStore(o);
    if (!store) return 1;
    if (c[1] == "delete") return store->DeleteKey(c[2]) ? 0 : 1;
    auto v = store->ValueText(c[2]);
    if (!v) {
        std::fprintf(stderr, "%s: not set\n", c[2].c_str());
        return 1;
    }
    std::printf("%s\n", v->c_str());
    return 0;
}

int LevelCommand(const GameOptions& o) {
    const auto& c = o.command;
    if (c.size() < 2 || c[1] != "check") {
        std::fprintf(stderr, "usage: carom level check [FILE|DIR...]\n");
        return 2;
    }
    std::vector<std::string> args(c.begin() + 2, c.end());
    if (args.empty()) args.push_back((engine::Resources::Root() / "Prefabs" / "Level").string());
    std::vector<std::string> problems;
    auto files = LevelChecker::Expand(args, problems);
    LevelChecker checker(LevelChecker::Options{});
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
        std::fprintf(stderr, "carom: %s\n", error.c_str());
        return 2;
    }
    engine::Resources::SetRoot(o.app.dataDir.empty() ? engine::Resources::DefaultRoot(argv[0]) : fs::path(o.app.dataDir));
    if (!SceneSetup::LoadLayers(&error)) {
        std::fprintf(stderr, "carom: %s\n", error.c_str());
        return 2;
    }
    if (!o.command.empty()) {
        if (o.command[0] == "prefs") return PrefsCommand(o);
        return LevelCommand(o);
    }

    auto store = OpenStore(o);
    if (!store) return 1;
    engine::KeyValueStore::SetCurrent(store.get());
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

    auto run = [&](auto& runner) {
        runner.AddFrameStartHook([&](double) { scene.GetInput().BeginFrame(); });
        runner.AddPreStepHook([&](double dt) {
            engine::AudioDevice::Instance().SetPaused(scene.Paused());
            engine::AudioDevice::Instance().Advance(dt);
        });
        // The screens: laid out, hit-tested and drawn over the 3D scene (textures only in a window).
        engine::AppUI ui(scene);
        ui.Attach(runner);
        if (!SceneSetup::Build(scene, o.level)) return 1;
        return runner.Run();
    };

    if (headless) {
        engine::HeadlessRunner runner(scene, o.app);
        code = run(runner);
    } else {
        engine::WindowedRunner runner(scene, o.app);
        if (!runner.Open(&error)) {
            std::fprintf(stderr, "carom: %s\n", error.c_str());
            return 1;
        }
        engine::SdlInputAdapter adapter(scene.GetInput());
        adapter.SetWindowSize(o.app.width, o.app.height);
        runner.AddEventHandler([&](const SDL_Event& e) {
            if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                adapter.SetWindowSize(e.window.data1, e.window.data2);
                engine::Screen::SetSize(e.window.data1, e.window.data2);
                scene.GetInput().SetScreenSize(e.window.data1, e.window.data2);
            }
            adapter.Handle(e);
        });
        runner.SetScreenshotDirectory((SaveDirectory(o) / "screenshots").string());
        code = run(runner);
    }
    engine::AudioDevice::Instance().Close();
    store->Save();
    engine::KeyValueStore::SetCurrent(nullptr);
    return code;
}

}  // namespace carom
