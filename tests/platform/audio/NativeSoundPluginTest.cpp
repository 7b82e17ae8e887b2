/*
 * Tests NativeSoundPlugin, which loads sounds by file name into integer ids and plays them on a
 * fixed number of streams. The plug-in reaches the fixture's headless device through
 * NativeActivity, so the tests move time with the device's Advance and then read ActiveStreams.
 * When the streams are all busy, priority and then age decide what happens, and the null backend's
 * call list shows which channel was taken over.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/native/NativeActivity.h"
#include "platform/native/NativeSoundPlugin.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// The activity is built from the device, so it has to be declared after it. A plug-in is local to
// a test and so goes away before both.
class NativeSoundPluginTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.Wav("Sounds/tock.wav", 0.3);
        data.Wav("Sounds/boom.wav", 1.0);
        AudioDevice::Options options;
        options.headless = true;
        options.settings.effectChannels = 8;
        device.Open(options);
    }
    audio_test::TempDataRoot data;
    AudioDevice device;
    NativeActivity activity{device};
};

TEST_F(NativeSoundPluginTest, LoadsByTheMp3NameTheGameUsesAndKeepsIds) {
    NativeSoundPlugin plugin(3, activity);
    // The folder holds only WAV files, so the name's extension doesn't have to match the file;
    // "tock.mp3" and "tock.wav" lead to one id.
    const int tock = plugin.loadSound("tock.mp3");
    const int boom = plugin.loadSound("boom.mp3");
    EXPECT_GE(tock, 1);
    EXPECT_NE(tock, boom);
    EXPECT_EQ(plugin.loadSound("tock.wav"), tock) << "the same file keeps its id";
    ASSERT_NE(plugin.Sound(tock), nullptr);
    EXPECT_EQ(plugin.Sound(tock)->Name(), "tock");
}

TEST_F(NativeSoundPluginTest, LoadFailuresReturnMinusOneAndNameTheFile) {
    NativeSoundPlugin plugin(3, activity);
    // Seen from the Sounds folder the second name leads back to a file that exists, so it has to
    // fail because of its path and not because nothing is there.
    for (const char* name : {"missing_clip.mp3", "../Sounds/tock.mp3", "/etc/passwd"}) {
        LogCapture log;
        EXPECT_EQ(plugin.loadSound(name), -1) << name;
        EXPECT_TRUE(log.Contains(name)) << name;
        EXPECT_EQ(log.Count(ELogLevel::Error), 1u) << name;
    }
}

TEST_F(NativeSoundPluginTest, PlaysOnItsOwnChannelsUntilTheSoundEnds) {
    NativeSoundPlugin plugin(2, activity);
    const int tock = plugin.loadSound("tock.mp3");
    EXPECT_GE(plugin.playSound(tock, 1.0f, 1), 1);
    EXPECT_EQ(plugin.ActiveStreams(), 1);
    // The plug-in's channels are not handed out to other players.
    AudioVoice other = device.Play(plugin.Sound(tock), 1.0f, false);
    // Of the eight effect channels the plug-in took two; a channel below 6 means that this sound
    // stayed off the top two.
    EXPECT_LT(other.channel, 6);
    device.Advance(0.31);
    EXPECT_EQ(plugin.ActiveStreams(), 0);
    LogCapture log;
    // An id that was never loaded gives 0, which no playing stream has, and a log line instead of
    // a failure.
    EXPECT_EQ(plugin.playSound(99, 1.0f, 1), 0);
    EXPECT_TRUE(log.Contains("unknown sound id 99"));
}

// Three streams busy with priorities 1, 2, 2 (in that order); what a fourth sound does.
TEST_F(NativeSoundPluginTest, PriorityDecidesWhichStreamIsStolen) {
    struct Case {
        int priority;
        bool plays;  // and the priority-1 stream stops for it
    } cases[] = {
        {0, false},  // below every playing stream: dropped
        {1, true},   // equal to the lowest: the lowest goes
        {3, true},
    };
    for (const auto& c : cases) {
        // Each case gets a new plug-in, so it starts with no streams and its first stream id is 1
        // again.
        NativeSoundPlugin plugin(3, activity);
        const int boom = plugin.loadSound("boom.mp3");
        const int low = plugin.playSound(boom, 1.0f, 1);
        plugin.playSound(boom, 1.0f, 2);
        plugin.playSound(boom, 1.0f, 2);
        ASSERT_EQ(low, 1);
        // Drops the calls of the three setup sounds, so that the list below shows only what the
        // fourth one caused.
        device.Null()->ClearCalls();
        const int id = plugin.playSound(boom, 0.5f, c.priority);
        EXPECT_EQ(id != 0, c.plays) << "priority " << c.priority;
        EXPECT_EQ(plugin.ActiveStreams(), 3);
        const auto& calls = device.Null()->Calls();
        // A dropped sound must not touch the backend at all; a steal is one Stop and then one Play
        // on the same channel.
        ASSERT_EQ(calls.size(), c.plays ? 2u : 0u);
        if (c.plays) {
            EXPECT_EQ(calls[0].op, NullAudioBackend::EOp::Stop);
            EXPECT_EQ(calls[1].op, NullAudioBackend::EOp::Play);
            EXPECT_EQ(calls[0].channel, calls[1].channel);
        }
    }
    // Among equal lowest priorities, the oldest stream goes.
    NativeSoundPlugin plugin(2, activity);
    const int boom = plugin.loadSound("boom.mp3");
    plugin.playSound(boom, 1.0f, 2);
    device.Advance(0.1);
    plugin.playSound(boom, 1.0f, 2);
    device.Advance(0.1);
    ASSERT_GE(plugin.playSound(boom, 1.0f, 2), 1);
    device.Advance(0.81);  // the second stream (started at 0.1) has 0.1 s left; the new one 0.19
    // The clock is at 1.01 s. If the second stream had been stolen, the first would have ended at
    // 1.0 s and only one would be left.
    EXPECT_EQ(plugin.ActiveStreams(), 2);
    // At 1.11 s the second stream, due to end at 1.1 s, is over, while the new one runs until 1.2
    // s.
    device.Advance(0.1);
    EXPECT_EQ(plugin.ActiveStreams(), 1);
}

TEST_F(NativeSoundPluginTest, PausedDeviceHoldsStreams) {
    NativeSoundPlugin plugin(2, activity);
    const int tock = plugin.loadSound("tock.mp3");
    plugin.playSound(tock, 1.0f, 1);
    device.SetPaused(true);
    // Far longer than the 0.3 s clip, yet the stream stays active because a paused device does not
    // move it on.
    device.Advance(5.0);
    EXPECT_EQ(plugin.ActiveStreams(), 1);
    device.SetPaused(false);
    device.Advance(0.31);
    EXPECT_EQ(plugin.ActiveStreams(), 0);
}

}  // namespace
