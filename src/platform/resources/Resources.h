#pragma once
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/scene/Routine.h"

namespace engine {

// Packaged resources below one data root. Names are relative paths with '/' separators and no
// extension where the caller does not know it ("Prefabs/Level/Level_1_2" finds Level_1_2.json).
// Names that are absolute or climb out of the root with ".." are refused with an error.
class Resources {
public:
    // The data root: `--data` if given, else the source tree's data/ in a build, else the installed
    // share directory next to the executable.
    static void SetRoot(std::filesystem::path root);
    static const std::filesystem::path& Root();
    // Several roots searched in order (tests lay a fixture root over the shipped data).
    static void SetRoots(std::vector<std::filesystem::path> roots);
    static std::filesystem::path DefaultRoot(const char* argv0);
    // The same for an executable at `exe`: the source tree's data/ only when `exe` lies in the
    // build directory it was built in; otherwise "<prefix>/share/carom/data" for "<prefix>/bin/exe",
    // whether or not that exists (a broken install fails loudly instead of reading a build tree).
    static std::filesystem::path DefaultRootFor(const std::filesystem::path& exe);

    // Path of an existing file for `name` (trying `name` as is, then with each of `extensions`),
    // or nullopt. Logs an error for a refused name.
    static std::optional<std::filesystem::path> Resolve(std::string_view name,
                                                        std::initializer_list<const char*> extensions = {});
    // True when `name` is relative and stays below the root.
    static bool IsSafeName(std::string_view name);

    // Raw bytes / text of a file, or nullopt (with an error logged naming the resource). While
    // KeepLoaded, the text is kept and handed out again as long as the file's size and write
    // time are unchanged (a file rewritten between two games is read anew).
    static std::optional<std::string> LoadText(std::string_view name, std::initializer_list<const char*> extensions = {});
    // Parsed JSON ("name" or "name.json"), cached per name; null on failure, error logged.
    static std::shared_ptr<const nlohmann::json> LoadJson(std::string_view name);
    // Drops the cached documents and what KeepLoaded holds (also done by SetRoot and SetRoots).
    static void ClearCache();
    // Drops cached documents that nothing outside the cache holds any more.
    static void UnloadUnusedAssets();
    // Tools that run one game after another in a process (level replay, solve, stats, check) keep
    // what the games load: while on, every JSON document, texture and mesh loaded is also held
    // here, so the next game finds it in its cache instead of reading and decoding it again. Off
    // by default, so that a game frees what it no longer uses; turning it off lets go. While on,
    // Resolve also remembers the files it found (the data does not change under a tool's run;
    // a file that was missing is looked for again).
    static void SetKeepLoaded(bool keep);
    static bool KeepLoaded();
    // Holds `asset` while KeepLoaded() is on (loaders call it with what they loaded).
    static void Keep(std::shared_ptr<const void> asset);
    // A loader's memo of what it worked out per file (an image's size, a name's file), held with
    // the kept assets: `slot` names it across calls. Null while KeepLoaded() is off; a fresh, empty
    // table after the kept assets were let go (KeepLoaded turned off, ClearCache, a new root).
    template <class T>
    static std::shared_ptr<T> KeptTable(std::weak_ptr<T>& slot) {
        if (!KeepLoaded()) return nullptr;
        if (auto table = slot.lock()) return table;
        auto table = std::make_shared<T>();
        Keep(table);
        slot = table;
        return table;
    }
    static size_t CachedCount();

    // Asynchronous JSON load: the file is read and parsed on the loader's worker thread (one for
    // every load of the process, in the order asked); the result is handed
    // over on the main thread when the request is polled (IsDone) — a routine can co_await it.
    // A LoadJson of the same name before that takes the worker's document (waiting for it if it
    // is still being parsed) rather than parsing the file again.
    class JsonRequest : public AsyncOperation {
    public:
        bool IsDone() const override;
        // Valid once done; null on failure.
        std::shared_ptr<const nlohmann::json> Result() const { return _result; }
        const std::string& Name() const { return _name; }
        // The worker's result, shared by the request and by the cache until it is handed over.
        struct Shared;

    private:
        friend class Resources;
        std::shared_ptr<Shared> _shared;
        mutable std::shared_ptr<const nlohmann::json> _result;
        mutable bool _done = false;
        std::string _name;
    };
    static std::shared_ptr<JsonRequest> LoadJsonAsync(std::string_view name);
};

}  // namespace engine
