/*
 * Stores typed values in one SQLite table and reads them back with numeric conversion. Open()
 * connects to a file, and when its content proves damaged it moves the file aside and connects
 * once more on the same object. Connect() prepares four statements that live as long as the
 * connection; Read() and Run() bind, step and reset these shared statements, so one call must
 * finish before the next begins. Run() also tracks whether writes are currently failing, which
 * decides when the failure handler is called.
 */
#include "platform/store/KeyValueStore.h"

#include <sstream>

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <system_error>

#include "platform/log/Log.h"

namespace engine {

namespace {

// Not owned: the destructor clears it when the current store dies, so Current() does not dangle.
KeyValueStore* g_current = nullptr;

// The value column has no declared type, so SQLite keeps each value in the type it was bound with.
// Read() depends on this: the text "12" stays a text and is not turned into an integer.
constexpr const char* SchemaSql =
    "CREATE TABLE IF NOT EXISTS prefs (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID";

// An empty view may carry a null pointer, which SQLite would bind as NULL rather than "".
void BindText(sqlite3_stmt* stmt, int index, std::string_view text) {
    // The length is passed explicitly, so the view needs no terminator. SQLITE_TRANSIENT makes
    // SQLite copy the bytes, so the view only has to live through this call.
    sqlite3_bind_text(stmt, index, text.data() ? text.data() : "", static_cast<int>(text.size()),
                      SQLITE_TRANSIENT);
}

bool IsContentError(int code) {
    // Extended result codes keep the primary code in the low byte: SQLITE_CORRUPT_INDEX is 779,
    // and 779 & 0xff is 11, SQLITE_CORRUPT.
    code &= 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT || code == SQLITE_FORMAT;
}

// Runs a statement that returns at most one row and hands back its first column as text.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(stmt);
    if (rc == SQLITE_ROW) {
        const unsigned char* t = sqlite3_column_text(stmt, 0);
        // The text belongs to the statement and dies with it, so it is copied before the finalize
        // below.
        out = t ? reinterpret_cast<const char*>(t) : "";
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        // No row counts as success with an empty text, which then fails the caller's comparison
        // with "ok" or "wal".
        out.clear();
        rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

// UTC time without colons or spaces, fit for a file name. It resolves to one second, so
// MoveAside() still has to check for a name already taken.
std::string UtcStamp() {
    std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

// Renames `path` (and its write-ahead log, which belongs to it) out of the way; returns the new
// name of the main file, or empty on failure.
std::filesystem::path MoveAside(const std::filesystem::path& path, std::string& error) {
    namespace fs = std::filesystem;
    std::string base = path.string() + ".corrupt-" + UtcStamp();
    fs::path target = base;
    std::error_code ec;
    // Avoids replacing an earlier kept file, since rename overwrites its target: further moves
    // within the same second get "-1", then "-2".
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    fs::rename(path, target, ec);
    if (ec) {
        error = ec.message();
        return {};
    }
    // The log takes the new main name plus the same suffix, so SQLite still pairs the two when the
    // kept copy is opened.
    fs::path wal = path.string() + "-wal";
    if (fs::exists(wal, ec)) fs::rename(wal, target.string() + "-wal", ec);
    // The shared-memory index is derived from the log; a stale one must not meet a new file.
    fs::remove(path.string() + "-shm", ec);
    return target;
}

}  // namespace

KeyValueStore::~KeyValueStore() {
    if (g_current == this) g_current = nullptr;
    Disconnect();
}

void KeyValueStore::Disconnect() {
    for (sqlite3_stmt** s : {&_get, &_set, &_delete, &_deleteAll}) {
        // Finalizing null does nothing, so this also cleans up after a Connect() that failed
        // halfway. Statements go before the connection they belong to, and the nulls left behind
        // let Connect() run again on this object.
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
}

// Every failure path ends in Disconnect(), so the caller gets back an object with no handles that
// can be connected again. `corrupt` decides what Open() does next: true moves the file aside,
// false leaves it alone.
bool KeyValueStore::Connect(const std::string& file, bool inMemory, std::string& error, bool& corrupt) {
    corrupt = false;
    // NOMUTEX turns off SQLite's own locking of the connection, which is why the store must stay
    // on one thread.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    int rc = sqlite3_open_v2(file.c_str(), &_db, flags, nullptr);
    auto fail = [&](int code, std::string what) {
        // SQLite usually supplies a handle even when opening fails, and the message lives in it,
        // so it is copied before Disconnect() closes the handle.
        error = std::move(what) + ": " + (_db ? sqlite3_errmsg(_db) : sqlite3_errstr(code));
        corrupt = IsContentError(code);
        Disconnect();
        return false;
    };
    // SQLite reads the file lazily: one that is not a database usually opens here and is only
    // found out by quick_check.
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(_db, 1);
    // Waits up to 2000 ms for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(_db, 2000);

    std::string result;
    if (!inMemory) {
        // A fresh in-memory database has nothing to check; a file may have been damaged.
        rc = QueryText(_db, "PRAGMA quick_check", result);
        if (rc != SQLITE_OK) return fail(rc, "quick_check");
        if (result != "ok") {
            error = "quick_check: " + result.substr(0, result.find('\n'));
            corrupt = true;
            Disconnect();
            return false;
        }
        rc = QueryText(_db, "PRAGMA journal_mode=WAL", result);
        if (rc != SQLITE_OK) return fail(rc, "journal_mode");
        if (result != "wal") {
            error = "journal_mode: SQLite refused WAL (got \"" + result + "\")";
            Disconnect();
            return false;
        }
    }
    rc = sqlite3_exec(_db, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "synchronous");
    // An existing "prefs" table is accepted here whatever its columns are; a mismatch surfaces
    // when the statements are prepared, so this must come first.
    rc = sqlite3_exec(_db, SchemaSql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "create table");

    struct Prepared {
        sqlite3_stmt** stmt;
        const char* sql;
    };
    for (const Prepared& p : {Prepared{&_get, "SELECT value FROM prefs WHERE key = ?1"},
                              Prepared{&_set, "INSERT OR REPLACE INTO prefs (key, value) VALUES (?1, ?2)"},
                              Prepared{&_delete, "DELETE FROM prefs WHERE key = ?1"},
                              Prepared{&_deleteAll, "DELETE FROM prefs"}}) {
        // PERSISTENT tells SQLite that the statement will be kept and reused for a long time.
        rc = sqlite3_prepare_v3(_db, p.sql, -1, SQLITE_PREPARE_PERSISTENT, p.stmt, nullptr);
        if (rc != SQLITE_OK) {
            // A "prefs" table of some other shape: the file is a database, but not a store.
            bool schema = (rc & 0xff) == SQLITE_ERROR;
            fail(rc, "prepare");
            // Must follow fail(), which overwrites `corrupt` and does not count SQLITE_ERROR as a
            // content error. A "prefs" table without a `value` column ends up here, and Open()
            // then moves the file aside.
            corrupt = corrupt || schema;
            return false;
        }
    }
    return true;
}

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::filesystem::path& path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (path.has_parent_path()) {
        fs::create_directories(path.parent_path(), ec);
        if (ec) {
            Log::Errorf("KeyValueStore: cannot create the directory of {}: {}", path.string(), ec.message());
            return nullptr;
        }
    }
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    store->_path = path;
    std::string error;
    bool corrupt = false;
    if (store->Connect(path.string(), false, error, corrupt)) return store;
    // A locked or unreadable file may hold good data, so it stays where it is and no fresh store
    // replaces it.
    if (!corrupt) {
        Log::Errorf("KeyValueStore: cannot open {}: {}", path.string(), error);
        return nullptr;
    }
    std::string moveError;
    fs::path aside = MoveAside(path, moveError);
    if (aside.empty()) {
        Log::Errorf("KeyValueStore: {} is corrupt ({}) and could not be moved aside: {}", path.string(),
                    error, moveError);
        return nullptr;
    }
    Log::Errorf("KeyValueStore: {} is corrupt ({}); moved it to {} and started a fresh store", path.string(),
                error, aside.string());
    store->_movedAside = aside;
    // The second and last attempt: a failure here is reported, whatever its cause, without another
    // move.
    if (store->Connect(path.string(), false, error, corrupt)) return store;
    Log::Errorf("KeyValueStore: cannot open a fresh store at {}: {}", path.string(), error);
    return nullptr;
}

// `_path` stays empty, which is how Save() and Describe() recognise a store without a file.
std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() {
    std::unique_ptr<KeyValueStore> store(new KeyValueStore());
    std::string error;
    bool corrupt = false;
    if (!store->Connect(":memory:", true, error, corrupt)) {
        Log::Errorf("KeyValueStore: cannot open an in-memory store: {}", error);
        return nullptr;
    }
    return store;
}

std::filesystem::path KeyValueStore::DefaultDirectory(const char* xdgDataHome, const char* home) {
    // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
    if (xdgDataHome && *xdgDataHome && xdgDataHome[0] == '/')
        return std::filesystem::path(xdgDataHome) / "carom";
    std::filesystem::path base;
    if (home && *home) {
        base = home;
    } else if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) {
        base = pw->pw_dir;
    }
    // With HOME=/home/a this gives /home/a/.local/share/carom. If no home directory is found,
    // `base` is empty and the result is a relative path.
    return base / ".local" / "share" / "carom";
}

std::filesystem::path KeyValueStore::DefaultDirectory() {
    return DefaultDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
}

std::filesystem::path KeyValueStore::DefaultPath() {
    return DefaultDirectory() / "prefs.db";
}

KeyValueStore* KeyValueStore::Current() {
    return g_current;
}
void KeyValueStore::SetCurrent(KeyValueStore* store) {
    g_current = store;
}

std::string KeyValueStore::Describe() const {
    return _path.empty() ? std::string("(memory)") : _path.string();
}

// Const to callers, though it steps the shared `_get` statement. The value is copied out in full
// before the reset, so the result does not depend on the statement.
KeyValueStore::Value KeyValueStore::Read(std::string_view key) const {
    Value v;
    BindText(_get, 1, key);
    int rc = sqlite3_step(_get);
    if (rc == SQLITE_ROW) {
        switch (sqlite3_column_type(_get, 0)) {
            case SQLITE_INTEGER:
                v.type = EValueType::Integer;
                v.integer = sqlite3_column_int64(_get, 0);
                break;
            case SQLITE_FLOAT:
                v.type = EValueType::Float;
                v.real = sqlite3_column_double(_get, 0);
                break;
            case SQLITE_TEXT: {
                v.type = EValueType::Text;
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(_get, 0));
                // Taking the length from SQLite, not from a terminator, keeps bytes that follow an
                // embedded NUL.
                v.text.assign(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(_get, 0)));
                break;
            }
            default:
                break;  // NULL or BLOB: never written by this class; reads as missing.
        }
    } else if (rc != SQLITE_DONE) {
        // A failed read is logged and still returns Missing, so getters answer with their default
        // and HasKey() with false.
        Log::Errorf("KeyValueStore: {}: read \"{}\" failed: {}", Describe(), key, sqlite3_errmsg(_db));
    }
    // A statement left on its row would hold a read transaction open and get in the way of the
    // checkpoint in Save().
    sqlite3_reset(_get);
    sqlite3_clear_bindings(_get);
    return v;
}

bool KeyValueStore::Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key) {
    // Outside an explicit transaction each statement commits on its own (autocommit), which is
    // the one-transaction-per-change rule.
    int rc = sqlite3_step(stmt);
    bool ok = rc == SQLITE_DONE;
    if (!ok) {
        // Copied at once, because later SQLite calls on this connection may replace the message.
        std::string reason = sqlite3_errmsg(_db);
        Log::Errorf("KeyValueStore: {}: {} \"{}\" failed: {}", Describe(), what, key, reason);
        // Only the first failure of a run reaches the handler: the outcomes ok, fail, fail, ok,
        // fail call it twice. The flag and reason are set before the call, so WritesFailing() is
        // already true inside the handler.
        if (!_writesFailing) {
            _writesFailing = true;
            _writeFailure = reason;
            if (_onWriteFailure) _onWriteFailure(reason);
        }
    } else {
        _writesFailing = false;
    }
    // Reset after failures too, so the next caller can bind and step the statement again.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

void KeyValueStore::SetWriteFailureHandler(WriteFailureHandler handler) {
    _onWriteFailure = std::move(handler);
    // Replays the reason saved when the current run of failures began, not that of the latest
    // failed write.
    if (_onWriteFailure && _writesFailing) _onWriteFailure(_writeFailure);
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
    Value v = Read(key);
    if (v.type == EValueType::Integer) {
        long long i = v.integer;
        // SetInt() cannot store a value this large, but the column holds 64-bit integers and
        // another writer of the file could.
        if (i > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
        if (i < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
        return static_cast<int>(i);
    }
    if (v.type == EValueType::Float) {
        // NaN compares false with both limits below and would reach the cast, where the conversion
        // is undefined.
        if (std::isnan(v.real)) return defaultValue;
        // Both int limits are exact as doubles, so the comparisons lose nothing: -2.7 gives -2,
        // and 3e9 gives 2147483647.
        double t = std::trunc(v.real);
        if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
        if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
        return static_cast<int>(t);
    }
    return defaultValue;
}

float KeyValueStore::GetFloat(std::string_view key, float defaultValue) const {
    Value v = Read(key);
    if (v.type == EValueType::Float) return static_cast<float>(v.real);
    // A float holds whole numbers exactly only up to 2^24, so a stored 16777217 comes back as
    // 16777216.
    if (v.type == EValueType::Integer) return static_cast<float>(v.integer);
    return defaultValue;
}

std::string KeyValueStore::GetString(std::string_view key, std::string_view defaultValue) const {
    Value v = Read(key);
    // The explicit move matters: a member of a local is not moved from implicitly and would be
    // copied.
    if (v.type == EValueType::Text) return std::move(v.text);
    return std::string(defaultValue);
}

bool KeyValueStore::HasKey(std::string_view key) const {
    // Fetches the whole value, so a key stored with any type a getter can read counts as present.
    return Read(key).type != EValueType::Missing;
}

bool KeyValueStore::SetInt(std::string_view key, int value) {
    // The three setters share `_set`, with the key as parameter 1 and the value as parameter 2. It
    // replaces an existing row whole, so setting a key may also change its type.
    BindText(_set, 1, key);
    sqlite3_bind_int64(_set, 2, value);
    return Run(_set, "set", key);
}

bool KeyValueStore::SetFloat(std::string_view key, float value) {
    BindText(_set, 1, key);
    // Widening to double is exact, so GetFloat() narrows back to the same float.
    sqlite3_bind_double(_set, 2, static_cast<double>(value));
    return Run(_set, "set", key);
}

bool KeyValueStore::SetString(std::string_view key, std::string_view value) {
    BindText(_set, 1, key);
    BindText(_set, 2, value);
    return Run(_set, "set", key);
}

bool KeyValueStore::DeleteKey(std::string_view key) {
    BindText(_delete, 1, key);
    // Deleting an absent key also steps to SQLITE_DONE, so it returns true.
    return Run(_delete, "delete", key);
}

bool KeyValueStore::DeleteAll() {
    // The statement has no parameters; the empty key only fills the log message.
    return Run(_deleteAll, "delete all", "");
}

bool KeyValueStore::Save() {
    if (_path.empty()) return true;
    // TRUNCATE copies the whole log into the main file and then cuts the log to zero bytes,
    // waiting for other connections within the busy timeout. Changes already committed remain in
    // the log if this fails, and the write-failure state is not touched.
    int rc = sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        Log::Errorf("KeyValueStore: {}: checkpoint failed: {}", Describe(), sqlite3_errmsg(_db));
        return false;
    }
    return true;
}

std::optional<std::string> KeyValueStore::ValueText(std::string_view key) const {
    Value v = Read(key);
    switch (v.type) {
        case EValueType::Integer: return std::to_string(v.integer);
        case EValueType::Float: {
            std::ostringstream ss;
            // Default stream formatting keeps six significant digits, which hides the widening:
            // 0.1f is stored as about 0.100000001 and prints as "0.1".
            ss << v.real;
            return ss.str();
        }
        case EValueType::Text: return v.text;
        case EValueType::Missing: break;
    }
    return std::nullopt;
}

std::vector<std::string> KeyValueStore::Keys() const {
    std::vector<std::string> keys;
    if (!_db) return keys;
    sqlite3_stmt* stmt = nullptr;
    // Uses a statement of its own, leaving `_get` free. The order is by bytes, so "Z" comes before
    // "a".
    if (sqlite3_prepare_v2(_db, "SELECT key FROM prefs ORDER BY key", -1, &stmt, nullptr) != SQLITE_OK) return keys;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        const unsigned char* k = sqlite3_column_text(stmt, 0);
        int n = sqlite3_column_bytes(stmt, 0);
        keys.emplace_back(reinterpret_cast<const char*>(k), static_cast<size_t>(n));
    }
    sqlite3_finalize(stmt);
    return keys;
}

}  // namespace engine
