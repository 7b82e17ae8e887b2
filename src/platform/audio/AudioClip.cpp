/*
 * Gives a clip its identity and holds its decoded samples, while finding and checking the file is
 * left to the process-wide AudioDevice.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDevice.h"

namespace engine {

AudioClip::AudioClip(std::string name, std::filesystem::path path, EAudioClipKind kind, double lengthSeconds)
    : _name(std::move(name)), _path(std::move(path)), _kind(kind), _length(lengthSeconds) {}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) { return Load(name, KindForName(name)); }

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name, EAudioClipKind kind) {
    return AudioDevice::Instance().LoadClip(name, kind);
}

EAudioClipKind AudioClip::KindForName(std::string_view name) {
    // The match is case-sensitive: "Music/theme" is music, "music/theme" an effect.
    return name.starts_with("Music/") ? EAudioClipKind::Music : EAudioClipKind::Effect;
}

void AudioClip::SetNative(std::shared_ptr<void> native, uint64_t generation) {
    // Samples and generation change together, since Native returns the pointer only for the
    // generation stored here.
    _native = std::move(native);
    _nativeGeneration = generation;
}

}  // namespace engine
