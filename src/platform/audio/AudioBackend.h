#pragma once
#include <memory>
#include <string>

namespace engine {

class AudioClip;

// Output format asked of a backend.
struct AudioSettings {
    int frequency = 44100;    // Hz
    int outputChannels = 2;   // stereo
    int effectChannels = 32;  // mixing channels for effects, numbered 0..effectChannels-1
    int chunkSize = 1024;     // frames per mixing buffer (latency)
};

// One output implementation behind AudioDevice. Channels are numbered 0..effectChannels-1 for
// effects; MusicChannel addresses the single streaming music channel. The device keeps the
// bookkeeping (ownership, pause reasons); a backend only starts, stops and reports.
class AudioBackend {
public:
    static constexpr int MusicChannel = -1;

    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    // Opens the output; false with `error` set when it cannot.
    virtual bool Open(const AudioSettings& settings, std::string* error) = 0;
    virtual void Close() = 0;

    // Decodes `clip` for playing (effects into memory, music as a stream). Returns the sample
    // data (may be null for a backend that needs none); false with `error` set on failure.
    virtual bool Decode(const AudioClip& clip, std::shared_ptr<void>& native, std::string* error) = 0;

    // Starts `clip` on `channel` from its beginning, replacing what the channel played. `native`
    // is what Decode returned. Volume 0..1.
    virtual bool Play(int channel, const AudioClip& clip, void* native, float volume, bool loop) = 0;
    virtual void Stop(int channel) = 0;
    virtual void Pause(int channel) = 0;
    virtual void Resume(int channel) = 0;
    virtual void SetVolume(int channel, float volume) = 0;
    // True while the channel holds a sound that has not ended, paused or not.
    virtual bool IsActive(int channel) const = 0;

    // Playback time passed (seconds); backends that keep their own clock use it.
    virtual void Advance(double /*seconds*/) {}
};

}  // namespace engine
