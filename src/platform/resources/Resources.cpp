#include "platform/resources/Resources.h"

#include <condition_variable>
#include <deque>
#include <fstream>
#include <functional>
#include <future>
#include <mutex>
#include <map>
#include <sstream>
#include <thread>
#include <pthread.h>
#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/resources/FileStamp.h"

namespace engine {

namespace fs = std::filesystem;

struct Resources::JsonRequest::Shared {
    std::shared_future<std::pair<std::shared_ptr<const nlohmann::json>, std::string>> future;
};

namespace {
struct ResourceState {
    fs::path root;
    std::vector<fs::path> extraRoots;  // searched after `root`
    std::map<std::string, std::shared_ptr<const nlohmann::json>, std::less<>> jsonCache;
    bool keepLoaded = false;
    std::vector<std::shared_ptr<const void>> kept;
    // While KeepLoaded: the files found per name and extension list ("name\0.ext\0.ext"). Only
    // hits are kept, so a file a tool writes meanwhile (a stored solution) is found when it appears.
    std::map<std::string, fs::path, std::less<>> resolved;
    // While KeepLoaded: the text LoadText read per file, with the stamp of the file it came from.
    struct KeptText {
        FileStamp stamp;
        std::string text;
    };
    std::map<std::string, KeptText, std::less<>> texts;
    // Asynchronous loads asked for and not yet handed over, per name, held by their requests (and
    // by the kept assets while KeepLoaded). A synchronous load of the same name takes the worker's
    // document instead of reading and parsing the file a second time: a level preloaded by one
    // tool game is the one the next game loads.
    std::map<std::string, std::weak_ptr<Resources::JsonRequest::Shared>, std::less<>> pending;
};
ResourceState& State() {
    static ResourceState s;
    return s;
}

std::optional<std::string> ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Parses text as JSON, giving a one-line error that names the file, line and column.
std::shared_ptr<const nlohmann::json> ParseJson(const std::string& text, const std::string& displayName,
                                                std::string* error) {
    try {
        return std::make_shared<const nlohmann::json>(nlohmann::json::parse(text));
    } catch (const nlohmann::json::parse_error& e) {
        // Work out the line of the byte offset for the message.
        size_t line = 1;
        for (size_t i = 0; i < e.byte && i < text.size(); ++i)
            if (text[i] == '\n') ++line;
        *error = displayName + ": line " + std::to_string(line) + ": invalid JSON: " + e.what();
        return nullptr;
    } catch (const nlohmann::json::exception& e) {  // a number out of range
        *error = displayName + ": invalid JSON: " + e.what();
        return nullptr;
    }
}
}  // namespace

void Resources::SetRoot(fs::path root) {
    State().root = std::move(root);
    State().extraRoots.clear();
    ClearCache();
}

void Resources::SetRoots(std::vector<fs::path> roots) {
    auto& s = State();
    s.root = roots.empty() ? fs::path{} : roots.front();
    s.extraRoots.assign(roots.size() > 1 ? roots.begin() + 1 : roots.end(), roots.end());
    ClearCache();
}

const fs::path& Resources::Root() { return State().root; }

fs::path Resources::DefaultRoot(const char* argv0) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec && argv0) exe = fs::absolute(argv0, ec);
    return DefaultRootFor(exe);
}

fs::path Resources::DefaultRootFor(const fs::path& exe) {
    std::error_code ec;
    if (fs::equivalent(exe.parent_path(), fs::path(CAROM_BUILD_TREE_DIR), ec)) return fs::path(CAROM_SOURCE_DATA_DIR);
    return exe.parent_path().parent_path() / CAROM_INSTALL_DATA_DIR;
}

bool Resources::IsSafeName(std::string_view name) {
    // What std::filesystem::path says on POSIX (absolute: a leading '/'; parts split at '/'),
    // read in place: every load asks, and building a path to ask was a cost of its own.
    if (name.empty() || name.front() == '/' || name.front() == '\\') return false;
    for (size_t start = 0; start <= name.size();) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        if (name.substr(start, end - start) == "..") return false;
        start = end + 1;
    }
    return true;
}

std::optional<fs::path> Resources::Resolve(std::string_view name, std::initializer_list<const char*> extensions) {
    if (!IsSafeName(name)) {
        Log::Errorf("resource \"{}\" refused: names must be relative and stay inside the data root", name);
        return std::nullopt;
    }
    auto& s = State();
    std::string key;
    if (s.keepLoaded) {
        key.assign(name);
        for (const char* ext : extensions) key.append(1, '\0').append(ext);
        if (auto it = s.resolved.find(key); it != s.resolved.end()) return it->second;
    }
    std::error_code ec;
    auto tryRoot = [&](const fs::path& root) -> std::optional<fs::path> {
        fs::path base = root / std::string(name);
        if (fs::is_regular_file(base, ec)) return base;
        for (const char* ext : extensions) {
            fs::path p = base;
            p += ext;
            if (fs::is_regular_file(p, ec)) return p;
        }
        return std::nullopt;
    };
    std::optional<fs::path> found = tryRoot(Root());
    for (size_t i = 0; !found && i < s.extraRoots.size(); ++i) found = tryRoot(s.extraRoots[i]);
    if (found && s.keepLoaded) s.resolved.emplace(std::move(key), *found);
    return found;
}

std::optional<std::string> Resources::LoadText(std::string_view name, std::initializer_list<const char*> extensions) {
    if (!IsSafeName(name)) {
        Log::Errorf("resource \"{}\" refused: names must be relative and stay inside the data root", name);
        return std::nullopt;
    }
    auto p = Resolve(name, extensions);
    if (!p) {
        Log::Errorf("resource \"{}\" not found under {}", name, Root().string());
        return std::nullopt;
    }
    auto& s = State();
    const FileStamp stamp = s.keepLoaded ? FileStamp::Of(*p) : FileStamp{};
    if (stamp)
        if (auto it = s.texts.find(p->native()); it != s.texts.end() && it->second.stamp == stamp) return it->second.text;
    auto text = ReadFile(*p);
    if (!text) {
        Log::Errorf("resource \"{}\" could not be read ({})", name, p->string());
        return text;
    }
    // A file written while it was read has a newer stamp than the one taken: read anew next time.
    if (stamp) s.texts.insert_or_assign(p->native(), ResourceState::KeptText{stamp, *text});
    return text;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view name) {
    auto& s = State();
    if (auto it = s.jsonCache.find(name); it != s.jsonCache.end()) return it->second;
    if (auto it = s.pending.find(name); it != s.pending.end()) {
        std::shared_ptr<JsonRequest::Shared> shared = it->second.lock();
        s.pending.erase(it);
        // The worker's document (waited for if it is still parsing); its failure is reported by
        // its request when polled, and this load tries the file itself.
        if (shared)
            if (auto doc = shared->future.get().first) {
                s.jsonCache.emplace(std::string(name), doc);
                Keep(doc);
                return doc;
            }
    }
    auto text = LoadText(name, {".json"});
    if (!text) return nullptr;
    std::string error;
    auto doc = ParseJson(*text, Resolve(name, {".json"})->string(), &error);
    if (!doc) {
        Log::Error(error);
        return nullptr;
    }
    s.jsonCache.emplace(std::string(name), doc);
    Keep(doc);
    return doc;
}

void Resources::ClearCache() {
    State().jsonCache.clear();
    State().pending.clear();
    State().kept.clear();
    State().resolved.clear();
    State().texts.clear();
}

void Resources::SetKeepLoaded(bool keep) {
    State().keepLoaded = keep;
    if (!keep) {
        State().kept.clear();
        State().resolved.clear();
        State().texts.clear();
    }
}

bool Resources::KeepLoaded() { return State().keepLoaded; }

void Resources::Keep(std::shared_ptr<const void> asset) {
    if (State().keepLoaded && asset) State().kept.push_back(std::move(asset));
}

void Resources::UnloadUnusedAssets() {
    auto& cache = State().jsonCache;
    for (auto it = cache.begin(); it != cache.end();) {
        if (it->second.use_count() == 1)
            it = cache.erase(it);
        else
            ++it;
    }
}

size_t Resources::CachedCount() { return State().jsonCache.size(); }


namespace {
// The one thread that reads and parses every asynchronous load, in the order asked (a thread per
// load cost more to start than most documents take to parse). Started on first use; at exit it
// finishes the load in hand and drops the rest (their requests are never polled again). A forked
// child (the level tools' workers) has no copy of the thread: it starts its own on its first load
// and leaves the parent's queue, lock and thread handle alone.
class AsyncLoader {
public:
    static AsyncLoader& Instance() {
        static AsyncLoader* loader = [] {
            static AsyncLoader l;
            ::pthread_atfork(nullptr, nullptr, [] { Instance().ForgetParent(); });
            return &l;
        }();
        return *loader;
    }
    void Post(std::function<void()> job) {
        {
            std::lock_guard lock(*_mutex);
            _jobs.push_back(std::move(job));
            if (!_worker) _worker = new std::thread([this] { Work(); });
        }
        _wake.notify_one();
    }
    ~AsyncLoader() {
        if (!_worker) return;
        {
            std::lock_guard lock(*_mutex);
            _stop = true;
        }
        _wake.notify_one();
        _worker->join();
        delete _worker;
        delete _mutex;
    }

private:
    void Work() {
        std::unique_lock lock(*_mutex);
        for (;;) {
            _wake.wait(lock, [this] { return _stop || !_jobs.empty(); });
            if (_stop) return;
            auto job = std::move(_jobs.front());
            _jobs.pop_front();
            lock.unlock();
            job();
            lock.lock();
        }
    }
    // In a forked child: the worker, its lock (perhaps held at the fork) and its queue belong to
    // the parent. They are let go unreleased; the child's first load starts a worker of its own.
    void ForgetParent() {
        State().pending.clear();  // the parent's loads, which no worker of this process will finish
        _worker = nullptr;
        _mutex = new std::mutex;
        new (&_wake) std::condition_variable;
        new (&_jobs) std::deque<std::function<void()>>;
    }
    std::mutex* _mutex = new std::mutex;
    std::condition_variable _wake;
    std::deque<std::function<void()>> _jobs;
    bool _stop = false;
    std::thread* _worker = nullptr;
};
}  // namespace

bool Resources::JsonRequest::IsDone() const {
    if (_done) return true;
    if (!_shared || _shared->future.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    auto [doc, error] = _shared->future.get();
    if (!doc && !error.empty()) Log::Error(error);
    auto& s = State();
    if (auto it = s.pending.find(_name); it != s.pending.end() && it->second.lock() == _shared) s.pending.erase(it);
    if (doc) {
        s.jsonCache.emplace(_name, doc);
        Keep(doc);
    }
    _result = doc;
    _done = true;
    return true;
}

std::shared_ptr<Resources::JsonRequest> Resources::LoadJsonAsync(std::string_view name) {
    auto req = std::make_shared<JsonRequest>();
    req->_name = std::string(name);
    auto& s = State();
    if (auto it = s.jsonCache.find(name); it != s.jsonCache.end()) {
        req->_result = it->second;
        req->_done = true;
        return req;
    }
    if (!IsSafeName(name)) {
        Log::Errorf("resource \"{}\" refused: names must be relative and stay inside the data root", name);
        req->_done = true;
        return req;
    }
    auto path = Resolve(name, {".json"});
    if (!path) {
        Log::Errorf("resource \"{}\" not found under {}", name, Root().string());
        req->_done = true;
        return req;
    }
    req->_shared = std::make_shared<JsonRequest::Shared>();
    using Loaded = std::pair<std::shared_ptr<const nlohmann::json>, std::string>;
    auto promise = std::make_shared<std::promise<Loaded>>();
    req->_shared->future = promise->get_future().share();
    s.pending.insert_or_assign(req->_name, req->_shared);
    Keep(req->_shared);
    AsyncLoader::Instance().Post([p = *path, promise] {
        try {
            auto text = ReadFile(p);
            if (!text) return promise->set_value({nullptr, "resource file could not be read: " + p.string()});
            std::string error;
            auto doc = ParseJson(*text, p.string(), &error);
            promise->set_value({doc, error});
        } catch (...) {  // out of memory: the poll rethrows it, as the load's own failure
            promise->set_exception(std::current_exception());
        }
    });
    return req;
}

}  // namespace engine
