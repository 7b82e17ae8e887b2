#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// The persisted key-value store of the player's progress: one SQLite file, one table of
// (key, value) rows where a value is a 32-bit integer, a float or a text.
//
// Durability: the file runs in WAL mode with synchronous=FULL and every Set/Delete is one
// committed transaction, so a value handed to the store survives a crash the moment the call
// returns. Save() additionally checkpoints the log into the main file (called at app quit).
//
// Keys are compared byte for byte: "key" and "key  " are different keys. Keys and values only ever
// reach SQLite as bound parameters.
//
// Reading a key stored with another type: integer and float convert numerically (a float read as
// an integer truncates towards zero, clamped to the 32-bit range); a text read as a number, or a
// number read as a text, gives the default.
//
// Main thread only.
class KeyValueStore {
public:
    ~KeyValueStore();
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    // Opens (creating it and its directories if needed) the store at `path`. A file that is not a
    // database or fails `PRAGMA quick_check` is renamed to "<name>.corrupt-<UTC timestamp>" (kept
    // for inspection), an error naming both files is logged, and a fresh store begins.
    // Null, with an error logged naming the file, when the file cannot be opened at all.
    static std::unique_ptr<KeyValueStore> Open(const std::filesystem::path& path);
    // A store that lives in memory only (tests, headless tools).
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    // "$XDG_DATA_HOME/carom" when the variable holds an absolute path, otherwise
    // "$HOME/.local/share/carom" (the passwd home directory when HOME is unset or empty).
    static std::filesystem::path DefaultDirectory();
    // The same rule over explicit values (null or empty counts as unset).
    static std::filesystem::path DefaultDirectory(const char* xdgDataHome, const char* home);
    // DefaultDirectory() / "prefs.db".
    static std::filesystem::path DefaultPath();

    // The process-wide store game code reaches (null until the runner sets one). The store does
    // not own itself: whoever calls SetCurrent keeps it alive, and a store clears Current when it
    // is destroyed.
    static KeyValueStore* Current();
    static void SetCurrent(KeyValueStore* store);

    // Setters return false (with an error logged) when SQLite could not commit the change.
    int GetInt(std::string_view key, int defaultValue = 0) const;
    bool SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    bool SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    bool SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    // The stored value as text, whatever its type ("4", "0.5", "abc"); nullopt when absent.
    std::optional<std::string> ValueText(std::string_view key) const;
    // Every stored key, sorted.
    std::vector<std::string> Keys() const;
    bool DeleteKey(std::string_view key);
    bool DeleteAll();
    // Flushes: checkpoints the write-ahead log into the database file. False on failure.
    bool Save();

    // The file (empty for an in-memory store).
    const std::filesystem::path& Path() const { return _path; }

    // Write failures after the store opened (a read-only file, a full disk, a lock held too long)
    // reach `handler` once per run of failures: at the first failed write after a successful one
    // (or after the store opened), with the reason. Every later write is still tried; one that
    // succeeds ends the run, so a new failure is told again. A handler installed while writes are
    // failing hears of it at once. Empty clears it.
    using WriteFailureHandler = std::function<void(const std::string& reason)>;
    void SetWriteFailureHandler(WriteFailureHandler handler);
    bool WritesFailing() const { return _writesFailing; }
    // Where Open() moved a corrupt file aside (empty when it did not).
    const std::filesystem::path& MovedAsideFile() const { return _movedAside; }

private:
    enum class EValueType { Missing, Integer, Float, Text };
    struct Value {
        EValueType type = EValueType::Missing;
        long long integer = 0;
        double real = 0.0;
        std::string text;
    };

    KeyValueStore() = default;
    // Opens the connection, checks it and prepares the statements; false with `error` and
    // `corrupt` (the file's content, not its access, is the problem) set on failure.
    bool Connect(const std::string& uri, bool inMemory, std::string& error, bool& corrupt);
    void Disconnect();
    Value Read(std::string_view key) const;
    bool Run(sqlite3_stmt* stmt, std::string_view what, std::string_view key);
    std::string Describe() const;

    sqlite3* _db = nullptr;
    sqlite3_stmt* _get = nullptr;
    sqlite3_stmt* _set = nullptr;
    sqlite3_stmt* _delete = nullptr;
    sqlite3_stmt* _deleteAll = nullptr;
    std::filesystem::path _path;
    std::filesystem::path _movedAside;
    WriteFailureHandler _onWriteFailure;
    bool _writesFailing = false;
    std::string _writeFailure;
};

}  // namespace engine
