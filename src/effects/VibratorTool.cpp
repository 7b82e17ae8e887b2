/*
 * Spreads vibration requests over frames with one countdown: StartVibrator opens the window, and
 * Update sends the buzz and closes it. Awake loads the switch and fetches the plug-in before
 * requests are expected.
 */
#include "effects/VibratorTool.h"

#include "platform/native/NativeVibrationPlugin.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/store/KeyValueStore.h"

ENGINE_REGISTER_COMPONENT(VibratorTool);

namespace {
// A request opens a window of this many per-frame updates; the buzz goes out in the first.
constexpr int WindowFrames = 2;
}  // namespace

void VibratorTool::Awake() {
    engine::KeyValueStore* store = engine::KeyValueStore::Current();
    _vibatorState = (store ? store->GetInt(key_VibatorState, 1) : 1) == 1;
    TakePlugin();
    _needVivrate = 0;
}

void VibratorTool::TakePlugin() {
    if (!jo) jo = engine::NativeVibrationPlugin::getInstance("Main");
}

void VibratorTool::Update() {
    if (_needVivrate <= 0) return;
    // A request sets 2. The first update buzzes and leaves 1, the second leaves 0, and then
    // StartVibrator accepts a new request.
    if (_needVivrate == WindowFrames) SetVibrator(BuzzTime, BuzzAmplitude);
    --_needVivrate;
}

void VibratorTool::SetVibatorState(bool state) {
    _vibatorState = state;
    if (engine::KeyValueStore* store = engine::KeyValueStore::Current()) store->SetInt(key_VibatorState, state ? 1 : 0);
}

void VibratorTool::StartVibrator(int64_t /*time*/, int /*amplitude*/) {
    if (_vibatorState && _needVivrate <= 0) _needVivrate = WindowFrames;
}

// The switch is tested in StartVibrator, not here, so a direct call buzzes even when vibration is
// off.
void VibratorTool::SetVibrator(int64_t time, int amplitude) {
    TakePlugin();
    jo->StartShock(time, amplitude);
}
