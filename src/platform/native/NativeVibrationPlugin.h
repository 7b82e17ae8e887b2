#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

union SDL_Event;

namespace engine {

// The game's vibration plug-in. A request is recorded, and when an SDL game controller is
// connected it rumbles the first one. Without SDL's controller subsystem or a controller the
// request is only recorded. Main thread only; StartShock returns at once.
//
// Units follow a phone's vibrator: duration in milliseconds, amplitude 1..255 (-1: the device
// default). A phone can make a 10 ms tick felt, a rumble motor cannot, so every pulse lasts at
// least MinPulseMs; amplitude 1 maps to a light but perceptible MinStrength, 255 to full strength.
class NativeVibrationPlugin {
public:
    struct Request {
        double time = 0.0;       // game time of the active scene's clock, seconds (0 without one)
        uint64_t frame = 0;      // frame count of that clock
        int64_t durationMs = 0;  // as asked
        int32_t amplitude = 0;   // as asked
        uint32_t pulseMs = 0;    // what the controller was asked for (0: no rumble)
        uint16_t strength = 0;   // motor strength 0..0xFFFF
        bool delivered = false;  // a controller accepted the rumble
    };

    static constexpr uint32_t MinPulseMs = 40;
    static constexpr uint32_t MaxPulseMs = 2000;
    static constexpr uint16_t MinStrength = 0x4000;
    static constexpr uint16_t DefaultStrength = 0xA000;
    static constexpr int32_t DefaultAmplitude = -1;

    NativeVibrationPlugin() = default;
    ~NativeVibrationPlugin();
    NativeVibrationPlugin(const NativeVibrationPlugin&) = delete;
    NativeVibrationPlugin& operator=(const NativeVibrationPlugin&) = delete;

    // The plug-in object of that name, made on first use and kept for the process. The game asks
    // for "Main".
    static NativeVibrationPlugin* getInstance(std::string_view name);

    void StartShock(int64_t durationMs, int32_t amplitude);

    // Opens controllers that are connected now (when SDL's controller subsystem runs), and keeps
    // the list current from SDL_CONTROLLERDEVICEADDED / REMOVED events forwarded by the runner.
    void OpenConnectedControllers();
    void HandleEvent(const SDL_Event& event);
    bool HasController() const { return !_controllers.empty(); }

    const std::vector<Request>& Requests() const { return _requests; }
    void ClearRequests() { _requests.clear(); }
    // Where request times come from; default: the active scene's game clock.
    void SetTimeSource(std::function<std::pair<double, uint64_t>()> source) { _timeSource = std::move(source); }

    // The mapping from a request to the controller's rumble.
    static uint32_t PulseMs(int64_t durationMs);
    static uint16_t Strength(int32_t amplitude);

private:
    void OpenController(int deviceIndex);
    void CloseAll();

    std::vector<Request> _requests;
    std::vector<std::pair<int32_t, void*>> _controllers;  // (joystick instance id, SDL_GameController*)
    std::function<std::pair<double, uint64_t>()> _timeSource;
};

}  // namespace engine
