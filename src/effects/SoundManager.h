#pragma once
#include <memory>
#include <string>
#include <string_view>

#include "foundation/MonoSingleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Delegate.h"
#include "platform/core/Object.h"

namespace engine {
class AudioClip;
}

// Owner of the sound-effect and music switches and of the audio source that plays the music.
// Both switches are persisted ("key_soundstate", "key_musicstate": 1 on, any other value off,
// absent = on) and are known from Init on, before any sound is asked for. Main thread only.
class SoundManager : public MonoSingleton<SoundManager> {
public:
    static inline const std::string key_soundstate = "key_soundstate";
    static inline const std::string key_musicstate = "key_musicstate";

    // Sound effects allowed.
    bool SoundOn() const { return _soundOn; }
    void SetSoundOn(bool on) { _soundOn = on; }
    // Music allowed.
    bool MusicOn() const { return _musicOn; }
    void SetMusicOn(bool on) { _musicOn = on; }

    // Told the new music state by SetMusicState. One subscriber: assigning replaces it.
    engine::Delegate<void(bool)> OnMusicStateChange;

    // Makes the child objects "_soundSource" and "_musicSource", each with a fresh audio source,
    // then reads both switches from the store and mutes the source of a switch that is off.
    void Init() override;

    // Sets the switch, mutes or unmutes the effect source and stores 1 or 0.
    void SetSoundState(bool isOn);
    // Sets the switch, mutes or unmutes the music source, stores 1 or 0, then tells
    // OnMusicStateChange (when set).
    void SetMusicState(bool isOn);

    // Only while music is on: plays `clip` looped on the music source, from its beginning.
    void PlayMusic(const std::shared_ptr<engine::AudioClip>& clip);
    // Only while sound is on: plays `clip` once on the effect source.
    void PlayOneShot(const std::shared_ptr<engine::AudioClip>& clip);
    // Does nothing (kept for callers that name clips).
    void PlayOneShot(std::string_view name);

    engine::AudioSource* SoundSource() const { return _soundSource.Get(); }
    engine::AudioSource* MusicSource() const { return _musicSource.Get(); }

private:
    static bool LoadSwitch(const std::string& key);
    static void StoreSwitch(const std::string& key, bool on);

    bool _soundOn = true;
    bool _musicOn = true;
    engine::Ref<engine::AudioSource> _soundSource;
    engine::Ref<engine::AudioSource> _musicSource;
};
