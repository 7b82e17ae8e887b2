/*
 * Tests two sides of NativeVibrationPlugin: the log it keeps of every StartShock call, and the way
 * a phone-style duration and amplitude become a pulse length and motor strength. Each test makes
 * requests and then reads them back through Requests(), since no controller is attached to feel
 * them. Frame and time stamps come from the active Scene unless SetTimeSource installs another
 * clock.
 */
#include <gtest/gtest.h>

#include "platform/native/NativeVibrationPlugin.h"
#include "platform/scene/Scene.h"

using namespace engine;

namespace {

TEST(NativeVibrationPlugin, MainIsOneObjectForTheProcess) {
    EXPECT_EQ(NativeVibrationPlugin::getInstance("Main"), NativeVibrationPlugin::getInstance("Main"));
    EXPECT_NE(NativeVibrationPlugin::getInstance("Main"), nullptr);
}

TEST(NativeVibrationPlugin, RecordsEveryRequestWithTheGameClock) {
    Scene scene;
    scene.MakeActive();
    NativeVibrationPlugin plugin;
    for (int frame = 0; frame < 3; ++frame) {
        // The step comes before the request, so the third request carries frame 3 and time 3/60 =
        // 0.05 s.
        scene.Step(1.0 / 60.0);
        plugin.StartShock(10, 1);
    }
    ASSERT_EQ(plugin.Requests().size(), 3u);
    // Refers to an entry inside the plugin's list, so it has to be read before ClearRequests
    // empties that list.
    const auto& last = plugin.Requests().back();
    EXPECT_EQ(last.frame, 3u);
    EXPECT_NEAR(last.time, 3.0 / 60.0, 1e-6);
    EXPECT_EQ(last.durationMs, 10);
    EXPECT_EQ(last.amplitude, 1);
    EXPECT_FALSE(last.delivered) << "no controller in tests";
    plugin.ClearRequests();
    EXPECT_TRUE(plugin.Requests().empty());
}

// Amplitude 1 to 255 spreads linearly over 0x4000 to 0xFFFF in integer arithmetic: 128 gives 16384
// + 127 * 49151 / 254 = 40959. Larger amplitudes count as 255, and DefaultAmplitude has a strength
// of its own. Positive durations are held between MinPulseMs and MaxPulseMs, while zero or
// negative ones give a pulse of 0 but keep their computed strength.
TEST(NativeVibrationPlugin, MapsPhoneUnitsToAPerceptibleRumble) {
    struct Case {
        int64_t durationMs;
        int32_t amplitude;
        uint32_t pulseMs;
        uint16_t strength;
    } cases[] = {
        {10, 1, NativeVibrationPlugin::MinPulseMs, NativeVibrationPlugin::MinStrength},  // the game's tick
        {100, 255, 100, 0xFFFF},
        {100, 1000, 100, 0xFFFF},
        {60000, 128, NativeVibrationPlugin::MaxPulseMs, 0x4000 + 127 * (0xFFFF - 0x4000) / 254},
        {50, NativeVibrationPlugin::DefaultAmplitude, 50, NativeVibrationPlugin::DefaultStrength},
        {50, 0, 0, 0},  // amplitude 0: recorded, no rumble
        {0, 200, 0, 0x4000 + 199 * (0xFFFF - 0x4000) / 254},
        {-5, 10, 0, 0x4000 + 9 * (0xFFFF - 0x4000) / 254},
    };
    NativeVibrationPlugin plugin;
    // No scene is made active in this test, so a fixed clock supplies the stamp, and each request
    // must report its frame 7.
    plugin.SetTimeSource([] { return std::pair<double, uint64_t>{1.5, 7}; });
    for (const auto& c : cases) {
        plugin.StartShock(c.durationMs, c.amplitude);
        const auto& r = plugin.Requests().back();
        EXPECT_EQ(r.pulseMs, c.pulseMs) << c.durationMs << " ms, amplitude " << c.amplitude;
        EXPECT_EQ(r.strength, c.strength) << c.durationMs << " ms, amplitude " << c.amplitude;
        EXPECT_EQ(r.frame, 7u);
    }
}

}  // namespace
