/*
 * Feeds raw input bytes to the game's parsers and loaders through one table of named functions,
 * which FindFuzzTarget searches. Each target hands the bytes on as text, as parsed JSON or as a
 * file in a per-process scratch folder, then drops the result and returns 0. Some go further and
 * run what was loaded: a prefab is stepped, a level is checked, stored values start the shipped
 * scene. The resource root, the layer table and the current store are shared by the whole process,
 * so targets that change them put them back for the next input.
 */
#include "FuzzTargets.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/LevelChecker.h"
#include "game/SceneSetup.h"
#include "level/Solution.h"
#include "platform/audio/AudioFileInfo.h"
#include "platform/core/ParseNumber.h"
#include "platform/input/ScriptedInput.h"
#include "platform/log/Log.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"
#include "platform/resources/CsvReader.h"
#include "platform/resources/Resources.h"
#include "platform/scene/Layers.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "platform/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

// Quiet logs, the shipped data root and its layer table.
void Setup() {
    engine::Log::SetFilter(engine::ELogLevel::None);
    // The static initialiser runs on the first call only, so the layer table is loaded once per
    // process. The root has to be set before that load.
    static const bool layers = [] {
        engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        std::string error;
        carom::SceneSetup::LoadLayers(&error);
        return true;
    }();
    (void)layers;
    // Set on every call, outside the once-only block, so a target does not depend on the root that
    // an earlier one left.
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
}

// A private folder for inputs that loaders read from files.
const fs::path& Scratch() {
    // The process id in the name keeps fuzzers running side by side from overwriting each other's
    // inputs.
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("carom-fuzz-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    return dir;
}

fs::path WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
    fs::path p = Scratch() / name;
    // The name may hold folders, as in "Prefabs/Level/Level_0_1.json", so they are made before the
    // file is opened.
    fs::create_directories(p.parent_path());
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // out before a loader opens the path. Truncating matters because names are reused: a 10-byte
    // input after a 500-byte one must not keep the old tail.
    std::ofstream(p, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return p;
}

// The last argument turns exceptions off: malformed text gives a discarded value, which callers
// must test for before using it.
nlohmann::json ParseOrDiscard(const uint8_t* data, size_t size) {
    return nlohmann::json::parse(data, data + size, nullptr, false);
}

int Csv(const uint8_t* data, size_t size) {
    std::string error;
    // The view carries its own length, so the input needs no terminator and zero bytes inside it
    // reach the parser.
    auto records = engine::CsvReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    (void)records;
    return 0;
}

int Script(const uint8_t* data, size_t size) {
    std::string error;
    auto script =
        engine::ScriptedInput::Parse(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", &error);
    (void)script;
    return 0;
}

int Solution(const uint8_t* data, size_t size) {
    std::string error;
    auto sol = carom::Solution::Load(WriteScratch("Level_0_1.json", data, size), &error);
    (void)sol;
    return 0;
}

// Any prefab (levels, props, screens, effects): built, and when sound, woken and stepped.
int Prefab(const uint8_t* data, size_t size) {
    Setup();
    auto doc = ParseOrDiscard(data, size);
    if (doc.is_discarded()) return 0;
    // Declared before the tree, so a tree that is not adopted is destroyed while its scene still
    // exists.
    engine::Scene scene;
    scene.MakeActive();
    std::vector<engine::PrefabIssue> issues;
    auto tree = engine::Prefab::Build(engine::Prefab::FromJson("fuzz", std::move(doc)), scene, issues);
    // Build can return a tree and still report issues; such a tree is dropped without being run.
    if (tree && issues.empty()) {
        scene.Adopt(std::move(tree), nullptr, false);
        scene.Step(1.0 / 60.0);
        scene.EndFrame();
    }
    return 0;
}

// The `level check` path on one file: schema, references, identity, bounds, settle test.
int Level(const uint8_t* data, size_t size) {
    Setup();
    carom::LevelChecker::Options options;
    options.settleSeconds = 0.2f;  // a short settle keeps runs fast; the code path is the same
    carom::LevelChecker checker(options);
    std::vector<std::string> problems;
    checker.CheckFile(WriteScratch("Prefabs/Level/Level_0_1.json", data, size), problems);
    return 0;
}

// Stored values at start-up: lines "KEY=VALUE" (a whole number that fits is stored as an
// integer, anything else as a text), then the shipped scene starts and plays a few frames.
int Prefs(const uint8_t* data, size_t size) {
    Setup();
    auto store = engine::KeyValueStore::OpenInMemory();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        // Without a newline, find gives npos and the clamp takes the whole rest as the last line.
        // For "A=1\nB", end is 3 and 4 characters go; then end is 1 and min(2, 1) removes the "B",
        // which ends the loop.
        size_t end = std::min(text.find('\n'), text.size());
        std::string_view line = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        // Only the first '=' splits, so "K=a=b" stores "a=b" under "K". A line without one is
        // skipped, after it has already been removed from the text.
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        std::string_view key = line.substr(0, eq), value = line.substr(eq + 1);
        int number = 0;
        if (engine::ParseNumber(value, number)) store->SetInt(key, number);
        else store->SetString(key, value);
    }
    // Installed before the scene is built, so start-up sees the fuzzed values. The inner block
    // destroys the scene before the pointer is cleared, and the store itself outlives both.
    engine::KeyValueStore::SetCurrent(store.get());
    {
        engine::Scene scene;
        scene.MakeActive();
        if (carom::SceneSetup::Build(scene, std::nullopt)) {
            for (int i = 0; i < 3 && !scene.QuitRequested(); ++i) {
                scene.Step(1.0 / 60.0);
                scene.EndFrame();
            }
        }
    }
    engine::KeyValueStore::SetCurrent(nullptr);
    return 0;
}

int Material(const uint8_t* data, size_t size) {
    auto doc = ParseOrDiscard(data, size);
    if (doc.is_discarded()) return 0;
    engine::Material m;
    std::string error;
    engine::Material::ReadJson(doc, m, &error);
    return 0;
}

int Mesh(const uint8_t* data, size_t size) {
    engine::Log::SetFilter(engine::ELogLevel::None);
    WriteScratch("Meshes/Fuzz.json", data, size);
    engine::Resources::SetRoot(Scratch());
    // Every input uses the same mesh name, so a cached mesh could otherwise be returned in place
    // of the new bytes. The second clear keeps scratch data from being found once the shipped root
    // is back.
    engine::Resources::ClearCache();
    auto mesh = engine::Mesh::Load("Meshes/Fuzz");
    (void)mesh;
    engine::Resources::ClearCache();
    engine::Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
    return 0;
}

int Layers(const uint8_t* data, size_t size) {
    Setup();
    auto doc = ParseOrDiscard(data, size);
    if (!doc.is_discarded()) {
        std::string error;
        engine::Layers::Load(doc, &error);
    }
    // The shipped table again, so every run starts from the same state.
    std::string error;
    carom::SceneSetup::LoadLayers(&error);
    return 0;
}

int Audio(const uint8_t* data, size_t size) {
    // The header reader goes by the content; both names are tried in case it also looks at them.
    std::string error;
    for (const char* name : {"clip.wav", "clip.ogg"}) {
        auto info = engine::AudioFileInfo::Read(WriteScratch(name, data, size), &error);
        (void)info;
    }
    return 0;
}

int Png(const uint8_t* data, size_t size) {
    std::string error;
    auto texture = engine::Texture::LoadFile(WriteScratch("image.png", data, size).string(), &error);
    (void)texture;
    return 0;
}

}  // namespace

// The table is built on first use and is never changed afterwards, so pointers to its entries stay
// valid until the program exits.
const std::vector<FuzzTarget>& FuzzTargets() {
    static const std::vector<FuzzTarget> targets = {
        {"Csv", Csv},     {"Script", Script}, {"Solution", Solution}, {"Prefab", Prefab},
        {"Level", Level}, {"Prefs", Prefs},   {"Material", Material}, {"Mesh", Mesh},
        {"Layers", Layers}, {"Audio", Audio}, {"Png", Png},
    };
    return targets;
}

// Compares the text exactly, including case; an unknown name gives null, which the caller must
// handle.
const FuzzTarget* FindFuzzTarget(std::string_view name) {
    for (const auto& t : FuzzTargets())
        if (name == t.name) return &t;
    return nullptr;
}
