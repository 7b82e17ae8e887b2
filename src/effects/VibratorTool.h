#pragma once
#include <cstdint>
#include <string>

#include "foundation/MonoSingleton.h"

namespace engine {
class NativeVibrationPlugin;
}

// A short buzz for every collision of the ball or a clone, unless the player switched vibration
// off. Requests are coalesced: a request while the switch is on and no buzz window is open marks a
// buzz due; the next per-frame update delivers it, and requests are refused until two per-frame
// updates have passed. The switch is persisted as "key_VibatorState" (1 on, any other value off,
// absent = on). Switching off does not cancel a buzz that is already due.
//
// Has its own Awake (the base's is replaced): registered by the first Instance() lookup only,
// never runs Init(). Main thread only.
class VibratorTool : public MonoSingleton<VibratorTool> {
public:
    static inline const std::string key_VibatorState = "key_VibatorState";
    // Duration (ms) and amplitude (1..255) of every buzz.
    static constexpr int64_t BuzzTime = 10;
    static constexpr int BuzzAmplitude = 1;

    // Loads the switch, takes the plug-in ("Main"), clears the buzz window.
    void Awake() override;
    // Delivers a due buzz and lets the window run down by one frame.
    void Update() override;

    bool GetVibatorState() const { return _vibatorState; }
    // Sets the switch and stores 1 or 0.
    void SetVibatorState(bool state);

    // Asks for a buzz. The buzz that follows always has BuzzTime and BuzzAmplitude, the values
    // the game's callers pass.
    void StartVibrator(int64_t time, int amplitude);
    // The plug-in's "StartShock" now, taking the plug-in first if needed.
    void SetVibrator(int64_t time, int amplitude);

    // Frames left of the current buzz window; 2 means a buzz is due.
    int NeedVibrate() const { return _needVivrate; }

private:
    void TakePlugin();

    engine::NativeVibrationPlugin* jo = nullptr;
    bool _vibatorState = true;
    int _needVivrate = 0;
};
