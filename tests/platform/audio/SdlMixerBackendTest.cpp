/*
 * Runs AudioDevice against SDL's dummy driver with the shipped sounds, and once with a driver that
 * does not exist. The fixture picks the driver, points Resources at the source data and opens the
 * device; each fixture test then loads clips by name and follows the voices that Play returns. The
 * driver name and the resource root are process-wide, so the order in which they are saved,
 * changed and put back matters.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/resources/Resources.h"
#include "platform/native/NativeActivity.h"
#include "platform/native/NativeSoundPlugin.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// SDL's dummy audio driver mixes without hardware, so the real backend runs in CI.
class SdlMixerBackendTest : public ::testing::Test {
protected:
    // The driver variable has to be set before Open, because SDL reads it when audio starts. The
    // old root is stored before anything can skip: after GTEST_SKIP the test body is left out, but
    // TearDown still runs and restores that root.
    void SetUp() override {
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        previousRoot = Resources::Root();
        Resources::SetRoot(CAROM_SOURCE_DATA_DIR);
        if (!device.Open({})) GTEST_SKIP() << "SDL audio (dummy driver) did not open";
    }
    void TearDown() override {
        device.Close();
        Resources::SetRoot(previousRoot);
    }
    std::filesystem::path previousRoot;
    AudioDevice device;
};

TEST_F(SdlMixerBackendTest, PlaysAShippedEffectAndMusicTrack) {
    EXPECT_STREQ(device.BackendName(), "sdl_mixer");
    auto hit = device.LoadClip("Sounds/target_hit_1", EAudioClipKind::Effect);
    auto song = device.LoadClip("Music/bgm_drift", EAudioClipKind::Music);
    ASSERT_TRUE(hit && song);
    AudioVoice v = device.Play(hit, 1.0f, false);
    AudioVoice m = device.Play(song, 0.5f, true);
    EXPECT_TRUE(device.IsPlaying(v));
    EXPECT_TRUE(device.IsPlaying(m));
    // Pausing is checked with IsAlive rather than IsPlaying: a paused voice must keep its place so
    // that it can resume.
    device.SetPaused(true);
    EXPECT_TRUE(device.IsAlive(m)) << "paused music is still there";
    device.SetPaused(false);
    device.Stop(m);
    device.Stop(v);
    EXPECT_FALSE(device.IsPlaying(m));
    EXPECT_FALSE(device.IsPlaying(v));
    // Stopping must also free the mixer channel, not just mark the voice as ended.
    EXPECT_FALSE(device.IsChannelBusy(v.channel));
}

// Loading leaves a clip undecoded and its first Play decodes it. The two clips are played one
// after the other, so that decoding the effect can be seen to leave the music untouched.
TEST_F(SdlMixerBackendTest, ClipsAreDecodedWhenTheyFirstPlay) {
    auto hit = device.LoadClip("Sounds/target_hit_2", EAudioClipKind::Effect);
    auto song = device.LoadClip("Music/bgm_sunny", EAudioClipKind::Music);
    ASSERT_TRUE(hit && song);
    EXPECT_FALSE(device.IsDecoded(*hit));
    EXPECT_FALSE(device.IsDecoded(*song));
    EXPECT_TRUE(device.IsPlaying(device.Play(hit, 1.0f, false)));
    EXPECT_TRUE(device.IsDecoded(*hit));
    EXPECT_FALSE(device.IsDecoded(*song));
    EXPECT_EQ(device.LoadClip("Sounds/target_hit_2", EAudioClipKind::Effect), hit) << "loaded again: the decoded clip";
    EXPECT_TRUE(device.IsPlaying(device.Play(song, 0.5f, true)));
    EXPECT_TRUE(device.IsDecoded(*song));
}

TEST_F(SdlMixerBackendTest, SoundPluginPreloadsEveryShippedEffect) {
    NativeActivity activity(device);
    NativeSoundPlugin plugin(10, activity);
    for (const char* name : {"target_hit_1", "target_hit_2", "target_hit_3", "target_hit_4", "diamond_pickup",
                             "wall_normal", "wall_bounce", "bomb_explode", "level_complete", "button_click"}) {
        // Both the sound id and the id of the started playback must be 1 or more; a lower value
        // fails the test with the name of the effect.
        const int id = plugin.loadSound(std::string(name) + ".mp3");
        EXPECT_GE(id, 1) << name;
        EXPECT_GE(plugin.playSound(id, 1.0f, 1), 1) << name;
    }
}

TEST(AudioDeviceFallback, NoUsableDriverGivesTheNullBackendWithOneWarning) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string because the later setenv may invalidate the pointer from getenv. After
    // that, old serves to tell an unset variable from an empty one, so that the right state is
    // restored at the end.
    const std::string saved = old ? old : "";
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    // Has to exist before Open, or the warning that Open logs would be missed by the count.
    LogCapture log;
    AudioDevice device;
    EXPECT_FALSE(device.Open({}));
    EXPECT_TRUE(device.IsNull());
    EXPECT_EQ(log.Count(ELogLevel::Warning), 1u);
    EXPECT_TRUE(log.Contains("audio"));
    if (old)
        setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
