#include "platform/store/KeyValueStore.h"

namespace engine {

namespace {
KeyValueStore* g_current = nullptr;
}  // namespace

KeyValueStore* KeyValueStore::Current() { return g_current; }

void KeyValueStore::SetCurrent(KeyValueStore* store) { g_current = store; }

std::unique_ptr<KeyValueStore> KeyValueStore::OpenInMemory() { return std::make_unique<KeyValueStore>(); }

int KeyValueStore::GetInt(std::string_view key, int def) const {
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    const int* v = std::get_if<int>(&it->second);
    return v ? *v : def;
}

void KeyValueStore::SetInt(std::string_view key, int value) { _values.insert_or_assign(std::string(key), value); }

float KeyValueStore::GetFloat(std::string_view key, float def) const {
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

void KeyValueStore::SetFloat(std::string_view key, float value) { _values.insert_or_assign(std::string(key), value); }

std::string KeyValueStore::GetString(std::string_view key, std::string_view def) const {
    auto it = _values.find(key);
    if (it == _values.end()) return std::string(def);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

void KeyValueStore::SetString(std::string_view key, std::string_view value) {
    _values.insert_or_assign(std::string(key), std::string(value));
}

bool KeyValueStore::HasKey(std::string_view key) const { return _values.find(key) != _values.end(); }

void KeyValueStore::DeleteKey(std::string_view key) {
    auto it = _values.find(key);
    if (it != _values.end()) _values.erase(it);
}

void KeyValueStore::DeleteAll() { _values.clear(); }

bool KeyValueStore::Save() { return true; }

}  // namespace engine
