#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

class AudioClip;
class NullAudioBackend;
enum class EAudioClipKind;

// One started sound: a channel and the start it belongs to. A voice goes stale when its sound ends
// or another sound takes the channel; calls on a stale voice do nothing.
struct AudioVoice {
    static constexpr int NoChannel = -2;
    int channel = NoChannel;  // AudioBackend::MusicChannel for music
    uint64_t serial = 0;
    explicit operator bool() const { return channel != NoChannel; }
};

// The sound output service: one backend (SDL2_mixer, or the null backend when headless or when no
// device opens), a set of effect channels and one music channel. Main thread only.
//
// App pause (SetPaused) pauses every channel and the music and resumes, on return, exactly what
// was not paused by its owner. The runner calls Advance once per frame with the frame's time so
// the null backend ends clips on the game clock.
class AudioDevice {
public:
    struct Options {
        bool headless = false;  // --headless: never touch SDL audio
        AudioSettings settings;
    };

    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // The process-wide device used by AudioSource and AudioClip::Load. Until Open it runs the null
    // backend with the default settings.
    static AudioDevice& Instance();

    // (Re)opens the output: SDL2_mixer unless `headless`; when SDL audio cannot open, the null
    // backend with one warning logged. Stops what was playing. True when a real device plays.
    bool Open(const Options& options);
    void Close();
    bool IsNull() const;
    const char* BackendName() const;
    // The null backend while it is in use (tests read its record), else null.
    NullAudioBackend* Null() const;
    int EffectChannelCount() const { return static_cast<int>(_channels.size()); }

    // Loads a clip from the data root ("Sounds/x", ".wav" or ".ogg" added when missing): its
    // header is read and checked; its samples are decoded for the current backend when it first
    // plays (or on Prepare). Clips are shared per file while anyone holds them. Null with an error
    // naming the resource when the file is missing or its header is unreadable.
    std::shared_ptr<AudioClip> LoadClip(std::string_view name, EAudioClipKind kind);
    // The same for a file path (tools and tests); errors name the path.
    std::shared_ptr<AudioClip> LoadClipFile(const std::string& path, EAudioClipKind kind);
    // Decodes `clip` for this device if it is not yet; false with an error logged on failure.
    bool Prepare(AudioClip& clip);
    // Whether `clip` holds samples decoded for this device (always false on the null backend).
    bool IsDecoded(const AudioClip& clip) const;

    // Starts `clip` from its beginning. Music takes the music channel (replacing the track);
    // an effect takes a free unreserved channel, or the one started longest ago when all are busy.
    // Volume 0..1. An empty voice when nothing could start.
    AudioVoice Play(const std::shared_ptr<AudioClip>& clip, float volume, bool loop);
    // Starts an effect on a given effect channel (reserved channels' owners choose their own).
    AudioVoice PlayOnChannel(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop);

    void Stop(const AudioVoice& v);
    void Pause(const AudioVoice& v);
    void Resume(const AudioVoice& v);
    void SetVolume(const AudioVoice& v, float volume);
    // Started, not ended, not stopped and not paused by its owner (app pause does not count).
    bool IsPlaying(const AudioVoice& v) const;
    // Started and not ended, whatever its pause state.
    bool IsAlive(const AudioVoice& v) const;
    // An effect channel with a sound on it.
    bool IsChannelBusy(int channel) const;

    // Takes `count` unreserved channels out of the pool that Play picks from; returns their
    // numbers (fewer when not enough are left). Release gives them back.
    std::vector<int> ReserveChannels(int count);
    void ReleaseChannels(const std::vector<int>& channels);

    void SetPaused(bool paused);
    bool Paused() const { return _paused; }

    // Playback time passed since the last call, seconds.
    void Advance(double seconds);

private:
    struct Channel {
        uint64_t serial = 0;  // of the current start; 0 = never started
        uint64_t startOrder = 0;
        bool reserved = false;
        bool ownerPaused = false;
        std::shared_ptr<AudioClip> clip;  // keeps the samples alive while they play
    };
    Channel* Find(int channel);
    const Channel* Find(int channel) const;
    const Channel* Live(const AudioVoice& v) const;
    AudioVoice Start(int channel, const std::shared_ptr<AudioClip>& clip, float volume, bool loop);
    std::shared_ptr<AudioClip> LoadResolved(const std::string& path, const std::string& displayName, EAudioClipKind kind);
    void UseBackend(std::unique_ptr<AudioBackend> backend, const AudioSettings& settings);

    std::unique_ptr<AudioBackend> _backend;
    NullAudioBackend* _null = nullptr;
    std::vector<Channel> _channels;
    Channel _music;
    bool _effectsHeld = false;  // some effect channel may hold a clip (set when one starts)
    std::map<std::string, std::weak_ptr<AudioClip>> _clips;  // by resolved path and kind
    uint64_t _generation = 0;  // changes with every backend opened, so clips re-decode
    uint64_t _nextSerial = 1;
    bool _paused = false;
};

}  // namespace engine
