/*
 * Turns a component's clip, volume, loop and mute settings into calls on the shared AudioDevice.
 * The source's own sound is held as one voice handle, and one-shots are kept in a list with their
 * own scales, so that later volume changes and Stop reach them too. Disabling or destroying the
 * component ends both kinds.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

namespace engine {

ENGINE_REGISTER_COMPONENT(AudioSource);

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) return;
    AudioDevice::Instance().Stop(_voice);
    _voice = {};
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    _volume = std::clamp(volume, 0.0f, 1.0f);
    auto& device = AudioDevice::Instance();
    device.SetVolume(_voice, EffectiveVolume());
    // Each one-shot keeps its own scale: at volume 0.5, a one-shot of scale 0.4 is set to 0.2.
    for (auto& s : _oneShots) device.SetVolume(s.voice, EffectiveVolume() * s.scale);
}

void AudioSource::SetMute(bool mute) {
    _mute = mute;
    // Sends the effective volume to all voices again; _volume itself is unchanged, so unmuting
    // restores the old level.
    SetVolume(_volume);
}

void AudioSource::Play() {
    if (!_clip) return;
    auto& device = AudioDevice::Instance();
    device.Stop(_voice);
    _voice = device.Play(_clip, EffectiveVolume(), _loop);
}

void AudioSource::Stop() {
    auto& device = AudioDevice::Instance();
    device.Stop(_voice);
    _voice = {};
    for (auto& s : _oneShots) device.Stop(s.voice);
    _oneShots.clear();
}

// Acts on the source's own voice only; one-shots play on.
void AudioSource::Pause() { AudioDevice::Instance().Pause(_voice); }

void AudioSource::UnPause() { AudioDevice::Instance().Resume(_voice); }

bool AudioSource::IsPlaying() const { return AudioDevice::Instance().IsPlaying(_voice); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!clip) return;
    auto& device = AudioDevice::Instance();
    // Finished one-shots are dropped here, so the list does not grow with every sound played.
    std::erase_if(_oneShots, [&](const OneShot& s) { return !device.IsAlive(s.voice); });
    volumeScale = std::clamp(volumeScale, 0.0f, 1.0f);
    if (AudioVoice v = device.Play(clip, EffectiveVolume() * volumeScale, false)) _oneShots.push_back({v, volumeScale});
}

void AudioSource::Deserialize(FieldReader& reader) {
    Component::Deserialize(reader);
    if (reader.Has("clip")) {
        std::string name;
        reader.Field("clip", name);
        if (!name.empty()) {
            _clip = AudioClip::Load(name);
            if (!_clip) reader.Report("clip", "no audio clip \"" + name + "\"");
        }
    }
    reader.Field("volume", _volume);
    _volume = std::clamp(_volume, 0.0f, 1.0f);
    reader.Field("loop", _loop);
    reader.Field("playOnAwake", _playOnAwake);
    reader.Field("mute", _mute);
}

void AudioSource::OnEnable() {
    if (_playOnAwake && _clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { Stop(); }

}  // namespace engine
