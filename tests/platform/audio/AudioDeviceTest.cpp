/*
 * Drives an AudioDevice on its null backend, where sound time moves only through Advance, so ends
 * and pauses can be checked to the hundredth of a second without waiting. Play returns a voice
 * that later calls use to ask about, pause or stop that one sound, and the backend's call list
 * shows what reached the channels. The last tests leave the device aside and check how clip
 * loading and AudioFileInfo report missing, damaged or oversized input.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioFileInfo.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/AudioTestSupport.h"
#include "support/LogCapture.h"

using namespace engine;
using EOp = NullAudioBackend::EOp;

namespace {

// Holds a headless device of its own, apart from the process-wide one that TempDataRoot opens. The
// member order matters: data comes first so that the resource root is set before clips load, and
// it is destroyed last, after the clips and the device.
class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.Wav("Sounds/half.wav", 0.5);
        data.Wav("Sounds/long.wav", 2.0);
        data.Wav("Music/track.wav", 3.0);
        AudioDevice::Options options;
        options.headless = true;
        // Few enough channels for a test to fill them all with four Play calls.
        options.settings.effectChannels = 4;
        device.Open(options);
        half = device.LoadClip("Sounds/half", EAudioClipKind::Effect);
        longClip = device.LoadClip("Sounds/long", EAudioClipKind::Effect);
        track = device.LoadClip("Music/track", AudioClip::KindForName("Music/track"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests use the clips
        // without checking them.
        ASSERT_TRUE(half && longClip && track);
    }
    NullAudioBackend& Null() { return *device.Null(); }

    audio_test::TempDataRoot data;
    AudioDevice device;
    std::shared_ptr<AudioClip> half, longClip, track;
};

TEST_F(AudioDeviceTest, ClipKnowsItsNameAndLength) {
    EXPECT_EQ(half->Name(), "half");
    EXPECT_NEAR(half->Length(), 0.5, 1e-4);
    EXPECT_EQ(track->Kind(), EAudioClipKind::Music);
    // This compares shared pointers, so it asks for the same clip object and not just equal
    // contents.
    EXPECT_EQ(device.LoadClip("Sounds/half", EAudioClipKind::Effect), half) << "clips are shared per file";
}

TEST_F(AudioDeviceTest, NonLoopingClipEndsOnTheClock) {
    AudioVoice v = device.Play(half, 0.8f, false);
    ASSERT_TRUE(v);
    EXPECT_TRUE(device.IsPlaying(v));
    device.Advance(0.3);
    EXPECT_TRUE(device.IsPlaying(v));
    // 0.3 + 0.21 = 0.51 s, just past the clip's 0.5 s.
    device.Advance(0.21);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_EQ(Null().CountCalls(EOp::End), 1u);
    EXPECT_FLOAT_EQ(Null().Calls().front().volume, 0.8f);
}

// A channel keeps its clip's samples only while the sound plays: an ended effect lets go of them
// at the next Advance, also one started after frames in which nothing played at all, and a
// looping track keeps its clip.
TEST_F(AudioDeviceTest, EndedSoundsLetGoOfTheirClipsAfterQuietFramesToo) {
    // The count is taken as a baseline before playing, since others than the fixture may hold the
    // clip too; only a rise and a return to this number matter.
    const long alone = half.use_count();
    device.Play(track, 1.0f, true);
    for (int round = 0; round < 2; ++round) {
        AudioVoice v = device.Play(half, 1.0f, false);
        EXPECT_GT(half.use_count(), alone) << round;
        device.Advance(0.51);
        EXPECT_FALSE(device.IsPlaying(v)) << round;
        EXPECT_EQ(half.use_count(), alone) << round;
        for (int quiet = 0; quiet < 3; ++quiet) device.Advance(0.1);
    }
    EXPECT_EQ(Null().CountCalls(EOp::End), 2u);
    EXPECT_GT(track.use_count(), 1) << "the playing track keeps its clip";
}

TEST_F(AudioDeviceTest, LoopingClipPlaysUntilStopped) {
    AudioVoice v = device.Play(half, 1.0f, true);
    device.Advance(10.0);
    EXPECT_TRUE(device.IsPlaying(v));
    device.Stop(v);
    EXPECT_FALSE(device.IsPlaying(v));
    // Stopping frees the channel, whereas a paused voice stays alive on it.
    EXPECT_FALSE(device.IsChannelBusy(v.channel));
}

TEST_F(AudioDeviceTest, MusicTakesTheMusicChannelAndReplacesTheTrack) {
    AudioVoice first = device.Play(track, 1.0f, true);
    EXPECT_EQ(first.channel, AudioBackend::MusicChannel);
    AudioVoice second = device.Play(track, 1.0f, true);
    EXPECT_FALSE(device.IsPlaying(first)) << "a replaced track's voice goes stale";
    EXPECT_TRUE(device.IsPlaying(second));
    // The first voice's sound was on the same music channel, so Stop has to tell the voices apart
    // by more than the channel number.
    device.Stop(first);
    EXPECT_TRUE(device.IsPlaying(second)) << "stopping a stale voice leaves the new sound alone";
}

TEST_F(AudioDeviceTest, AllChannelsBusyStealsTheOldest) {
    std::vector<AudioVoice> voices;
    // No time passes between these calls, so the oldest sound is decided by the order of the Play
    // calls, which makes voices[0] the one to go.
    for (int i = 0; i < 4; ++i) voices.push_back(device.Play(longClip, 1.0f, false));
    AudioVoice extra = device.Play(half, 1.0f, false);
    ASSERT_TRUE(extra);
    EXPECT_EQ(extra.channel, voices[0].channel);
    EXPECT_FALSE(device.IsPlaying(voices[0]));
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(device.IsPlaying(voices[i]));
}

TEST_F(AudioDeviceTest, ReservedChannelsAreLeftToTheirOwner) {
    // Three of the four effect channels are taken out of general use. The second Play below
    // therefore steals from the first, although the reserved channels are idle.
    auto reserved = device.ReserveChannels(3);
    ASSERT_EQ(reserved.size(), 3u);
    AudioVoice a = device.Play(longClip, 1.0f, false);
    AudioVoice b = device.Play(longClip, 1.0f, false);
    EXPECT_EQ(a.channel, b.channel) << "only one unreserved channel is left";
    for (int ch : reserved) EXPECT_FALSE(device.IsChannelBusy(ch));
    EXPECT_TRUE(device.PlayOnChannel(reserved[0], half, 1.0f, false));
    // Releasing also ends what still plays there: the half-second clip has had no Advance, yet its
    // channel must be free afterwards.
    device.ReleaseChannels(reserved);
    EXPECT_FALSE(device.IsChannelBusy(reserved[0]));
}

TEST_F(AudioDeviceTest, OwnerPauseHoldsThePositionAndUnpauseGoesOn) {
    AudioVoice v = device.Play(half, 1.0f, false);
    device.Advance(0.2);
    device.Pause(v);
    EXPECT_FALSE(device.IsPlaying(v));
    EXPECT_TRUE(device.IsAlive(v));
    // The 5 s don't count because the voice is paused at 0.2 s. After Resume, 0.29 s brings it to
    // 0.49 s, still playing, and 0.02 s more to 0.51 s, which is past the end.
    device.Advance(5.0);
    device.Resume(v);
    EXPECT_TRUE(device.IsPlaying(v));
    device.Advance(0.29);
    EXPECT_TRUE(device.IsPlaying(v));
    device.Advance(0.02);
    EXPECT_FALSE(device.IsPlaying(v));
}

TEST_F(AudioDeviceTest, AppPausePausesEverythingAndResumesOnlyWhatItPaused) {
    AudioVoice music = device.Play(track, 1.0f, true);
    AudioVoice effect = device.Play(half, 1.0f, false);
    AudioVoice held = device.Play(longClip, 1.0f, false);
    // This voice is paused by its owner before the app pause, so that the two kinds of pause
    // overlap on one channel.
    device.Pause(held);

    device.SetPaused(true);
    EXPECT_TRUE(Null().IsPaused(AudioBackend::MusicChannel));
    EXPECT_TRUE(Null().IsPaused(effect.channel));
    EXPECT_TRUE(device.IsPlaying(effect)) << "an app pause is not the owner's pause";
    // One second is twice the effect's length, so it would have ended if the app pause did not
    // hold its position.
    device.Advance(1.0);
    EXPECT_TRUE(device.IsAlive(effect)) << "paused channels do not advance";
    AudioVoice during = device.Play(half, 1.0f, false);
    EXPECT_TRUE(Null().IsPaused(during.channel)) << "a sound started while paused waits";

    device.SetPaused(false);
    EXPECT_FALSE(Null().IsPaused(AudioBackend::MusicChannel));
    EXPECT_FALSE(Null().IsPaused(effect.channel));
    EXPECT_FALSE(Null().IsPaused(during.channel));
    EXPECT_TRUE(Null().IsPaused(held.channel)) << "what its owner paused stays paused";
    EXPECT_TRUE(device.IsPlaying(music));
}

TEST_F(AudioDeviceTest, VolumeIsClampedAndAppliedLive) {
    // The requested 3.0 is above the range and reaches the channel as 1.0.
    AudioVoice v = device.Play(longClip, 3.0f, false);
    EXPECT_FLOAT_EQ(Null().Volume(v.channel), 1.0f);
    device.SetVolume(v, 0.25f);
    EXPECT_FLOAT_EQ(Null().Volume(v.channel), 0.25f);
}

TEST(AudioClipLoad, MissingOrBadFilesGiveAnErrorNamingThem) {
    audio_test::TempDataRoot data;
    std::filesystem::create_directories(data.root / "Sounds");
    {
        std::ofstream bad(data.root / "Sounds" / "broken.wav");
        // The RIFF and WAVE marks are in place, so the reader gets as far as looking for the fmt
        // chunk and fails on that.
        bad << "RIFF0000WAVEjunk";
    }
    struct Case {
        const char* name;
        const char* expected;
    } cases[] = {
        {"Sounds/nothing_here", "\"Sounds/nothing_here\" not found"},
        {"Sounds/broken", "broken.wav: WAV file has no fmt chunk"},
        {"../outside", "refused"},
    };
    for (const auto& c : cases) {
        // A new capture for each name keeps the error count per case: one failed load must log
        // exactly one error.
        LogCapture log;
        EXPECT_EQ(AudioClip::Load(c.name), nullptr) << c.name;
        EXPECT_TRUE(log.Contains(c.expected)) << c.name << ": " << (log.lines.empty() ? "" : log.lines[0].text);
        EXPECT_EQ(log.Count(ELogLevel::Error), 1u) << c.name;
    }
}

TEST(AudioFileInfo, ReadsTheShippedAssets) {
    // These values describe real asset files, so replacing a file means updating its numbers here.
    const std::filesystem::path data = CAROM_SOURCE_DATA_DIR;
    std::string error;
    auto wav = AudioFileInfo::Read(data / "Sounds/target_hit_1.wav", &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->sampleRate, 44100);
    EXPECT_NEAR(wav->lengthSeconds, 0.32, 1e-3);
    auto ogg = AudioFileInfo::Read(data / "Music/bgm_sunny.ogg", &error);
    ASSERT_TRUE(ogg) << error;
    EXPECT_EQ(ogg->format, AudioFileInfo::EFormat::OggVorbis);
    EXPECT_EQ(ogg->channels, 2);
    EXPECT_NEAR(ogg->lengthSeconds, 67.2, 0.01);
}

// A header's sizes are outside input: a WAV whose format chunk claims 3 GB (a fuzz finding) is
// refused at once instead of being allocated; a truncated Ogg is one error line.
TEST(AudioFileInfo, RefusesHostileHeaders) {
    const std::filesystem::path corpus = CAROM_FUZZ_CORPUS_DIR;
    std::string error;
    EXPECT_FALSE(AudioFileInfo::Read(corpus / "Audio/wav-fmt-chunk-of-3-gigabytes", &error));
    EXPECT_NE(error.find("WAV fmt chunk is too large"), std::string::npos) << error;
    // The process id in the name keeps test processes that run at the same time from writing the
    // same file.
    auto cut = std::filesystem::temp_directory_path() / ("carom-cut-" + std::to_string(::getpid()) + ".ogg");
    {
        std::ifstream in(std::filesystem::path(CAROM_SOURCE_DATA_DIR) / "Music/bgm_sunny.ogg", std::ios::binary);
        std::string head(64, '\0');
        in.read(head.data(), 64);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Read opens it.
        std::ofstream(cut, std::ios::binary) << head;
    }
    EXPECT_FALSE(AudioFileInfo::Read(cut, &error));
    // The message must begin with the file's path, so that the one line is enough to find the
    // file.
    EXPECT_EQ(error.rfind(cut.string() + ": ", 0), 0u) << error;
    std::filesystem::remove(cut);
}

}  // namespace
