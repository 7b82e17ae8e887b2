#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

// The persisted key-value store: integer, float and text values by key.
// In-memory stand-in; replaced by the SQLite store.
class KeyValueStore {
public:
    // The store the game reads and writes; null until SetCurrent. Does not take ownership.
    static KeyValueStore* Current();
    static void SetCurrent(KeyValueStore* store);
    static std::unique_ptr<KeyValueStore> OpenInMemory();

    // A key holds one value; reading it as another type gives the default.
    int GetInt(std::string_view key, int def = 0) const;
    void SetInt(std::string_view key, int value);
    float GetFloat(std::string_view key, float def = 0.0f) const;
    void SetFloat(std::string_view key, float value);
    std::string GetString(std::string_view key, std::string_view def = "") const;
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();
    // Flushes to storage; true on success.
    bool Save();

private:
    using Value = std::variant<int, float, std::string>;
    std::map<std::string, Value, std::less<>> _values;
};

}  // namespace engine
