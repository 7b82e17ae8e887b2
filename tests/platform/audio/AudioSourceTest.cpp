/*
 * Plays clips through AudioSource components in a scene and checks the result on the process-wide
 * AudioDevice, which TempDataRoot has opened headless. The source keeps its clip, volume, loop and
 * mute settings, while the device keeps the time and the null backend shows the volume and calls
 * that arrive at the channels. Tests move time with Advance on that shared device. The last two
 * build the component from prefab data instead of calling its setters.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/audio/AudioTestSupport.h"
#include "platform/scene/Prefab.h"
#include "platform/scene/Scene.h"
#include "support/LogCapture.h"

using namespace engine;

namespace {

// The member order matters: data is built first, so the shared device is headless before the scene
// exists, and destroyed last, so the clips and the scene are gone before the device is reopened
// and the files are removed.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        data.Wav("Sounds/hit.wav", 0.5);
        data.Wav("Music/song.wav", 4.0);
        scene.MakeActive();
        hit = AudioClip::Load("Sounds/hit");
        song = AudioClip::Load("Music/song");
        ASSERT_TRUE(hit && song);
    }
    NullAudioBackend& Null() { return *AudioDevice::Instance().Null(); }
    AudioSource* MakeSource(const char* name) {
        auto* s = scene.CreateObject(name)->AddComponent<AudioSource>();
        return s;
    }

    audio_test::TempDataRoot data;
    Scene scene;
    std::shared_ptr<AudioClip> hit, song;
};

TEST_F(AudioSourceTest, PlayRestartsAndEndsWithTheClip) {
    AudioSource* s = MakeSource("s");
    s->SetClip(hit);
    s->Play();
    EXPECT_TRUE(s->IsPlaying());
    AudioDevice::Instance().Advance(0.4);
    s->Play();  // from the beginning again
    // Without the restart the sound would be at 0.8 s and over. Counted from the second Play it is
    // at 0.4 s, and the next 0.11 s takes it past the 0.5 s end.
    AudioDevice::Instance().Advance(0.4);
    EXPECT_TRUE(s->IsPlaying());
    AudioDevice::Instance().Advance(0.11);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, MutedMusicKeepsPlayingSilentlyAndComesBackAtItsVolume) {
    AudioSource* s = MakeSource("music");
    s->SetLoop(true);
    s->SetVolume(0.6f);
    s->SetClip(song);
    s->Play();
    // Muting sets the channel's volume to 0 and leaves the sound running; the source remembers 0.6
    // for when it is unmuted.
    s->SetMute(true);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(Null().Volume(AudioBackend::MusicChannel), 0.0f);
    AudioDevice::Instance().Advance(60.0);
    s->SetMute(false);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(Null().Volume(AudioBackend::MusicChannel), 0.6f);
}

TEST_F(AudioSourceTest, PauseUnPauseAndStop) {
    AudioSource* s = MakeSource("s");
    s->SetClip(hit);
    s->Play();
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    // Six times the clip's length passes, but the paused sound keeps its position and can go on.
    AudioDevice::Instance().Advance(3.0);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    s->UnPause();
    EXPECT_FALSE(s->IsPlaying()) << "nothing to unpause after Stop";
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldSound) {
    AudioSource* s = MakeSource("s");
    s->SetClip(hit);
    s->Play();
    // Setting another clip stops the sound but doesn't start the new one; exactly one Stop reaches
    // the backend.
    s->SetClip(song);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(Null().CountCalls(NullAudioBackend::EOp::Stop), 1u);
}

TEST_F(AudioSourceTest, PlayOneShotLeavesTheOwnClipAloneAndHonoursMute) {
    AudioSource* s = MakeSource("s");
    s->SetClip(song);
    s->SetMute(true);
    // A muted one-shot is still sent to the backend, at volume 0. IsPlaying speaks only for the
    // source's own clip, so it stays false.
    s->PlayOneShot(hit);
    EXPECT_FALSE(s->IsPlaying());
    ASSERT_EQ(Null().Calls().size(), 1u);
    EXPECT_EQ(Null().Calls()[0].clip, "hit");
    EXPECT_FLOAT_EQ(Null().Calls()[0].volume, 0.0f);
}

TEST_F(AudioSourceTest, PlayOnAwakeFromSceneDataAndStopOnDisable) {
    auto asset = Prefab::FromJson("inline", {{"format", 1},
                                             {"root", {{"name", "Jukebox"},
                                                       {"components", {{{"type", "AudioSource"},
                                                                        {"clip", "Music/song"},
                                                                        {"volume", 0.5},
                                                                        {"loop", true},
                                                                        {"playOnAwake", true}}}}}}});
    // Nothing here calls Play: instantiating the prefab starts the song because playOnAwake is
    // set, with the volume and loop from the data.
    SceneObject* obj = Prefab::Instantiate(asset, scene);
    ASSERT_NE(obj, nullptr);
    auto* s = obj->GetComponent<AudioSource>();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_TRUE(s->Loop());
    EXPECT_FLOAT_EQ(Null().Volume(AudioBackend::MusicChannel), 0.5f);
    obj->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, UnknownClipInSceneDataIsReportedWithTheField) {
    LogCapture log;
    auto asset = Prefab::FromJson("inline", {{"format", 1},
                                             {"root", {{"name", "Box"},
                                                       {"components", {{{"type", "AudioSource"}, {"clip", "Sounds/nope"}}}}}}});
    // One unknown clip makes the whole instantiation fail with null, and the log must hold both
    // the field and the value.
    EXPECT_EQ(Prefab::Instantiate(asset, scene), nullptr);
    EXPECT_TRUE(log.Contains("clip")) ;
    EXPECT_TRUE(log.Contains("Sounds/nope"));
}

}  // namespace
