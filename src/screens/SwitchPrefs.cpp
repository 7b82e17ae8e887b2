/*
 * Keeps on/off switches as integers in the current key-value store; a stored 2, for example, reads
 * as off.
 */
#include "screens/SwitchPrefs.h"

#include "platform/store/KeyValueStore.h"

bool SwitchPrefs::IsOn(const std::string& key) {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    return !store || store->GetInt(key, 1) == 1;
}

void SwitchPrefs::SetOn(const std::string& key, bool on) {
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->SetInt(key, on ? 1 : 0);
}
