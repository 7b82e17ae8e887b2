#pragma once
#include <string>

// The player's on/off switches as the store keeps them: 1 is on, anything else (or a missing key,
// which reads as the default 1) follows that rule; a change is written at once.
//
// The settings and menu screens go through here for vibration, sound and music while the services
// that own those switches (VibratorTool, SoundManager) are not part of the game yet; they write
// the same keys in the same way, so the screens can switch over without a data change.
class SwitchPrefs {
public:
    static inline const std::string key_soundstate = "key_soundstate";
    static inline const std::string key_musicstate = "key_musicstate";
    static inline const std::string key_VibatorState = "key_VibatorState";

    // On when the stored value is 1 (default 1); on without a store, as on a fresh install.
    static bool IsOn(const std::string& key);
    // Stores 1 or 0; does nothing without a store.
    static void SetOn(const std::string& key, bool on);
};
