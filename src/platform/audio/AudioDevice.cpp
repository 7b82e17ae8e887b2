/*
 * Plays clips through one replaceable output and keeps the records that decide which callers may
 * still act on a channel. Loading finds a file and reads its header; Play or PlayOnChannel then
 * leads to Start, which decodes on demand, hands the samples to the backend and returns a voice
 * made of the channel and a fresh serial. Later calls on that voice pass through Live, which ties
 * them to that one start. App pause and owner pause are separate flags that meet in the backend's
 * Pause and Resume. Advance has to be called regularly, since it drops the clips of sounds that
 * ended by themselves.
 */
#include "platform/audio/AudioDevice.h"

#include <algorithm>
#include <atomic>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioFileInfo.h"
#include "platform/audio/NullAudioBackend.h"
#include "detail/audio/SdlMixerBackend.h"
#include "platform/log/Log.h"
#include "platform/resources/Resources.h"

namespace engine {

namespace {
// Generations are unique across devices, so a clip decoded by one device is never taken as
// decoded by another.
uint64_t NextGeneration() {
    // Counting starts at 1, so the 0 that a clip holds before its first decoding never equals a
    // device's generation.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1);
}
}  // namespace

AudioDevice::AudioDevice() {
    auto null = std::make_unique<NullAudioBackend>();
    AudioSettings settings;
    null->Open(settings, nullptr);
    UseBackend(std::move(null), settings);
}

AudioDevice::~AudioDevice() { Close(); }

AudioDevice& AudioDevice::Instance() {
    static AudioDevice device;
    return device;
}

void AudioDevice::UseBackend(std::unique_ptr<AudioBackend> backend, const AudioSettings& settings) {
    _backend = std::move(backend);
    _null = dynamic_cast<NullAudioBackend*>(_backend.get());
    // Reservations and start serials survive a backend change, so owners of reserved channels
    // keep them and old voices stay stale.
    std::vector<Channel> fresh(static_cast<size_t>(std::max(0, settings.effectChannels)));
    for (size_t i = 0; i < fresh.size() && i < _channels.size(); ++i) {
        fresh[i].reserved = _channels[i].reserved;
        fresh[i].serial = _channels[i].serial;
    }
    _channels = std::move(fresh);
    _music = Channel{_music.serial, 0, false, false, nullptr};
    _generation = NextGeneration();
    // A swap ends app pause; SetPaused(true) has to be called again to pause the new backend.
    _paused = false;
}

bool AudioDevice::Open(const Options& options) {
    Close();
    if (!options.headless) {
        auto sdl = std::make_unique<SdlMixerBackend>();
        std::string error;
        if (sdl->Open(options.settings, &error)) {
            UseBackend(std::move(sdl), options.settings);
            return true;
        }
        Log::Warningf("audio: {}; playing silently", error);
    }
    auto null = std::make_unique<NullAudioBackend>();
    null->Open(options.settings, nullptr);
    UseBackend(std::move(null), options.settings);
    return false;
}

void AudioDevice::Close() {
    if (!_backend) return;
    // The device drops its shares of the clips while the old backend is still open, so samples
    // whose last holder was a channel are freed before its Close runs.
    for (auto& c : _channels) c.clip.reset();
    _music.clip.reset();
    _backend->Close();
    // A closed device stays usable as a silent one.
    AudioSettings settings;
    // The channel count stays the same so that UseBackend can carry over every reservation; Open
    // depends on this, since it closes first and then swaps again.
    settings.effectChannels = static_cast<int>(_channels.size());
    auto null = std::make_unique<NullAudioBackend>();
    null->Open(settings, nullptr);
    UseBackend(std::move(null), settings);
}

bool AudioDevice::IsNull() const { return _null != nullptr; }
const char* AudioDevice::BackendName() const { return _backend->Name(); }
NullAudioBackend* AudioDevice::Null() const { return _null; }

std::shared_ptr<AudioClip> AudioDevice::LoadClip(std::string_view name, EAudioClipKind kind) {
    if (!Resources::IsSafeName(name)) {
        Log::Errorf("audio clip \"{}\" refused: names must be relative and stay inside the data root", name);
        return nullptr;
    }
    auto path = Resources::Resolve(name, {".wav", ".ogg"});
    if (!path) {
        Log::Errorf("audio clip \"{}\" not found under {} (tried .wav and .ogg)", name, Resources::Root().string());
        return nullptr;
    }
    return LoadResolved(path->string(), std::string(name), kind);
}

std::shared_ptr<AudioClip> AudioDevice::LoadClipFile(const std::string& path, EAudioClipKind kind) {
    return LoadResolved(path, path, kind);
}

std::shared_ptr<AudioClip> AudioDevice::LoadResolved(const std::string& path, const std::string& displayName,
                                                     EAudioClipKind kind) {
    const std::string key = path + (kind == EAudioClipKind::Music ? "#music" : "#effect");
    // The map holds weak pointers, so an entry whose clip has died fails to lock; the file is then
    // read again and the entry replaced.
    if (auto it = _clips.find(key); it != _clips.end())
        if (auto clip = it->second.lock()) return clip;
    // The header is read and checked now; the samples are decoded when the clip first plays
    // (Start), so sounds the player never hears take no memory. Decoding one of the shipped
    // effects takes well under a millisecond, and a decoded clip stays decoded while it lives.
    std::string error;
    auto info = AudioFileInfo::Read(path, &error);
    if (!info) {
        Log::Errorf("audio clip \"{}\": {}", displayName, error);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>(std::filesystem::path(path).stem().string(), path, kind, info->lengthSeconds);
    _clips[key] = clip;
    Resources::Keep(clip);
    return clip;
}

bool AudioDevice::Prepare(AudioClip& clip) {
    // The null backend needs no samples, so a clip passes here undecoded. Samples decoded under an
    // earlier generation read as null and are decoded anew.
    if (clip.Native(_generation) || _null) return true;
    std::shared_ptr<void> native;
    std::string error;
    if (!_backend->Decode(clip, native, &error)) {
        Log::Errorf("audio clip \"{}\": {}", clip.Name(), error);
        return false;
    }
    clip.SetNative(std::move(native), _generation);
    return true;
}

bool AudioDevice::IsDecoded(const AudioClip& clip) const { return clip.Native(_generation) != nullptr; }

// Maps a channel number to its record, the music channel's -1 included; NoChannel (-2) and numbers
// past the end give null. The pointer lasts until UseBackend replaces the vector.
AudioDevice::Channel* AudioDevice::Find(int channel) {
    if (channel == AudioBackend::MusicChannel) return &_music;
    if (channel < 0 || channel >= static_cast<int>(_channels.size())) return nullptr;
    return &_channels[static_cast<size_t>(channel)];
}

const AudioDevice::Channel* AudioDevice::Find(int channel) const { return const_cast<AudioDevice*>(this)->Find(channel); }

const AudioDevice::Channel* AudioDevice::Live(const AudioVoice& v) const {
    const Channel* c = Find(v.channel);
    // The serial test rejects a voice whose channel was taken since: a voice with serial 5 fails
    // once the channel holds 9. The test for 0 keeps a default serial from matching a channel
    // never started, and IsActive rejects sounds that ended by themselves, because their serial
    // stays on the record.
    if (!c || c->serial != v.serial || v.serial == 0 || !_backend->IsActive(v.channel)) return nullptr;
    return c;
}

AudioVoice AudioDevice::Start(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    Channel* c = Find(channel);
    if (!c || !clip || !Prepare(*clip)) return {};
    volume = std::clamp(volume, 0.0f, 1.0f);
    if (!_backend->Play(channel, *clip, clip->Native(_generation), volume, loop)) {
        Log::Errorf("audio: could not play \"{}\" on channel {}", clip->Name(), channel);
        return {};
    }
    // The record changes only once the backend has accepted the sound, so a failed start leaves
    // serial and clip as they were. The new serial makes voices of the replaced sound stale.
    c->serial = _nextSerial++;
    c->startOrder = c->serial;
    c->ownerPaused = false;
    c->clip = clip;
    if (c != &_music) _effectsHeld = true;
    // A sound started during app pause is held at once; as ownerPaused is false, SetPaused(false)
    // sets it going.
    if (_paused) _backend->Pause(channel);
    return AudioVoice{channel, c->serial};
}

AudioVoice AudioDevice::Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (!clip) return {};
    if (clip->Kind() == EAudioClipKind::Music) return Start(AudioBackend::MusicChannel, clip, volume, loop);
    int pick = -1;
    uint64_t oldest = UINT64_MAX;
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
        const Channel& c = _channels[static_cast<size_t>(i)];
        if (c.reserved) continue;
        if (!_backend->IsActive(i)) {
            pick = i;
            break;
        }
        // Reached only for busy channels; the smallest startOrder so far is kept in case no idle
        // one turns up. With three busy channels started as 7, 5 and 9, channel 1 is taken and its
        // old voice goes stale.
        if (c.startOrder < oldest) {
            oldest = c.startOrder;
            pick = i;
        }
    }
    if (pick < 0) {
        Log::Warningf("audio: no effect channel left for \"{}\"", clip->Name());
        return {};
    }
    return Start(pick, clip, volume, loop);
}

AudioVoice AudioDevice::PlayOnChannel(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop) {
    if (channel < 0 || channel >= static_cast<int>(_channels.size())) return {};
    return Start(channel, clip, volume, loop);
}

void AudioDevice::Stop(const AudioVoice& v) {
    if (Channel* c = const_cast<Channel*>(Live(v))) {
        _backend->Stop(v.channel);
        c->clip.reset();
        c->ownerPaused = false;
    }
}

void AudioDevice::Pause(const AudioVoice& v) {
    if (Channel* c = const_cast<Channel*>(Live(v)); c && !c->ownerPaused) {
        c->ownerPaused = true;
        _backend->Pause(v.channel);
    }
}

void AudioDevice::Resume(const AudioVoice& v) {
    if (Channel* c = const_cast<Channel*>(Live(v)); c && c->ownerPaused) {
        c->ownerPaused = false;
        // During app pause only the flag is cleared; the sound stays held until SetPaused(false)
        // finds it no longer paused by its owner and resumes it.
        if (!_paused) _backend->Resume(v.channel);
    }
}

void AudioDevice::SetVolume(const AudioVoice& v, float volume) {
    if (Live(v)) _backend->SetVolume(v.channel, std::clamp(volume, 0.0f, 1.0f));
}

bool AudioDevice::IsPlaying(const AudioVoice& v) const {
    const Channel* c = Live(v);
    return c && !c->ownerPaused;
}

bool AudioDevice::IsAlive(const AudioVoice& v) const { return Live(v) != nullptr; }

bool AudioDevice::IsChannelBusy(int channel) const {
    return channel >= 0 && channel < static_cast<int>(_channels.size()) && _backend->IsActive(channel);
}

std::vector<int> AudioDevice::ReserveChannels(int count) {
    std::vector<int> out;
    // From the top, so Play keeps the low channels.
    for (int i = static_cast<int>(_channels.size()) - 1; i >= 0 && static_cast<int>(out.size()) < count; --i) {
        Channel& c = _channels[static_cast<size_t>(i)];
        if (c.reserved) continue;
        if (_backend->IsActive(i)) _backend->Stop(i);
        c.reserved = true;
        c.clip.reset();
        out.push_back(i);
    }
    if (static_cast<int>(out.size()) < count)
        Log::Warningf("audio: {} channels asked for, {} reserved", count, out.size());
    return out;
}

void AudioDevice::ReleaseChannels(const std::vector<int>& channels) {
    // Find also accepts the music channel's -1, so the i >= 0 test keeps a -1 in the list from
    // stopping the music.
    for (int i : channels)
        if (Channel* c = Find(i); c && i >= 0) {
            _backend->Stop(i);
            c->reserved = false;
            c->clip.reset();
        }
}

void AudioDevice::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    auto apply = [&](int index, Channel& c) {
        // Sounds paused by their owner are left out both ways: they are already held, and when app
        // pause ends they must stay so until the owner calls Resume.
        if (!_backend->IsActive(index) || c.ownerPaused) return;
        if (paused)
            _backend->Pause(index);
        else
            _backend->Resume(index);
    };
    for (int i = 0; i < static_cast<int>(_channels.size()); ++i) apply(i, _channels[static_cast<size_t>(i)]);
    apply(AudioBackend::MusicChannel, _music);
}

void AudioDevice::Advance(double seconds) {
    // The clock moves first, so a sound that ends within this step is already inactive for the
    // checks below and gives up its clip in the same call.
    _backend->Advance(seconds);
    // Let go of the samples of sounds that ended (a sweep only while some effect channel may
    // hold a clip).
    if (_effectsHeld) {
        bool held = false;
        for (int i = 0; i < static_cast<int>(_channels.size()); ++i) {
            Channel& c = _channels[static_cast<size_t>(i)];
            if (c.clip && !_backend->IsActive(i)) c.clip.reset();
            held = held || c.clip;
        }
        _effectsHeld = held;
    }
    if (_music.clip && !_backend->IsActive(AudioBackend::MusicChannel)) _music.clip.reset();
}

}  // namespace engine
