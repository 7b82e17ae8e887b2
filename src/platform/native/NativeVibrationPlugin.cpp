/*
 * Turns phone-style vibration requests into SDL rumble and keeps a record of each one. StartShock
 * maps amplitude and duration through Strength and PulseMs, drives the first open controller and
 * appends the request whatever the outcome. The controller list is filled by the initial scan and
 * by device events, both going through OpenController, which ignores devices already listed.
 * Handles are closed on removal or by CloseAll.
 */
#include "platform/native/NativeVibrationPlugin.h"

#include <SDL.h>

#include <algorithm>
#include <tuple>

#include "platform/log/Log.h"
#include "platform/scene/Scene.h"

namespace engine {

NativeVibrationPlugin::~NativeVibrationPlugin() { CloseAll(); }

NativeVibrationPlugin* NativeVibrationPlugin::getInstance(std::string_view name) {
    // The map owns the plug-ins, so callers must not delete the returned pointer. It stays valid
    // as further names are added.
    static std::map<std::string, std::unique_ptr<NativeVibrationPlugin>, std::less<>> instances;
    auto it = instances.find(name);
    if (it == instances.end()) {
        it = instances.emplace(std::string(name), std::make_unique<NativeVibrationPlugin>()).first;
        // The constructor opens no controllers; an object made without getInstance has to call
        // this itself.
        it->second->OpenConnectedControllers();
    }
    return it->second.get();
}

uint32_t NativeVibrationPlugin::PulseMs(int64_t durationMs) {
    if (durationMs <= 0) return 0;
    // 10 ms becomes 40 and 5000 ms becomes 2000. Clamping in 64 bits comes first, so the narrowing
    // cast cannot lose bits.
    return static_cast<uint32_t>(std::clamp<int64_t>(durationMs, MinPulseMs, MaxPulseMs));
}

uint16_t NativeVibrationPlugin::Strength(int32_t amplitude) {
    // Must precede the test below, since DefaultAmplitude is -1 and would otherwise count as no
    // vibration.
    if (amplitude == DefaultAmplitude) return DefaultStrength;
    if (amplitude <= 0) return 0;
    const int32_t a = std::min(amplitude, 255);
    // Linear from 1 to 255: amplitude 1 gives 0x4000, 128 gives 40959 and 255 gives 0xFFFF. The
    // largest product, 254 * 49151, fits in 32 bits.
    return static_cast<uint16_t>(MinStrength + (a - 1) * (0xFFFF - MinStrength) / 254);
}

void NativeVibrationPlugin::StartShock(int64_t durationMs, int32_t amplitude) {
    Request r;
    // A source that has been set wins over the scene clock; with neither, time and frame stay 0.
    if (_timeSource) {
        std::tie(r.time, r.frame) = _timeSource();
    } else if (Scene* s = Scene::Active()) {
        r.time = s->Clock().TimeExact();
        r.frame = s->Clock().FrameCount();
    }
    r.durationMs = durationMs;
    r.amplitude = amplitude;
    r.strength = Strength(amplitude);
    // Zero strength also zeroes the pulse, so the request is recorded without touching the
    // controller.
    r.pulseMs = r.strength ? PulseMs(durationMs) : 0;
    if (r.pulseMs && !_controllers.empty()) {
        auto* c = static_cast<SDL_GameController*>(_controllers.front().second);
        // Both motors get the same strength. SDL returns 0 on success, and a new rumble replaces
        // one still running.
        r.delivered = SDL_GameControllerRumble(c, r.strength, r.strength, r.pulseMs) == 0;
    }
    _requests.push_back(r);
}

void NativeVibrationPlugin::OpenConnectedControllers() {
    if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
    for (int i = 0; i < SDL_NumJoysticks(); ++i) OpenController(i);
}

void NativeVibrationPlugin::OpenController(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    // Device indices shift as controllers come and go, while the instance id stays the same for a
    // connection. Matching on it stops a controller found by the scan from being listed again when
    // its added event arrives.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (auto& [known, _] : _controllers)
        if (known == id) return;
    SDL_GameController* c = SDL_GameControllerOpen(deviceIndex);
    if (!c) {
        Log::Warningf("vibration: controller {} could not be opened: {}", deviceIndex, SDL_GetError());
        return;
    }
    _controllers.emplace_back(id, c);
}

void NativeVibrationPlugin::HandleEvent(const SDL_Event& event) {
    if (event.type == SDL_CONTROLLERDEVICEADDED) {
        // In an added event, which is a device index; in a removed event it is the instance id, so
        // it can be compared with the stored ids.
        OpenController(event.cdevice.which);
    } else if (event.type == SDL_CONTROLLERDEVICEREMOVED) {
        auto it = std::find_if(_controllers.begin(), _controllers.end(),
                               [&](auto& p) { return p.first == event.cdevice.which; });
        if (it != _controllers.end()) {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(it->second));
            _controllers.erase(it);
        }
    }
}

void NativeVibrationPlugin::CloseAll() {
    // Shutting down SDL's controller subsystem closes its open controllers, so the stored handles
    // may be closed only while it still runs.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER))
        for (auto& [id, c] : _controllers) SDL_GameControllerClose(static_cast<SDL_GameController*>(c));
    _controllers.clear();
}

}  // namespace engine
