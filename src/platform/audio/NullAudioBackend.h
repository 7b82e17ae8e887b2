#pragma once
#include <string>
#include <vector>

#include "platform/audio/AudioBackend.h"

namespace engine {

// The backend without a device (headless runs, CI). It keeps the channel state machine of a real
// mixer: a sound plays from Play until Stop, or for a non-looping clip until Advance has moved its
// clock past the clip's length; paused channels do not advance. Every call is recorded so tests
// can check what would have been heard.
class NullAudioBackend : public AudioBackend {
public:
    enum class EOp { Play, Stop, Pause, Resume, Volume, End };
    struct Call {
        EOp op;
        int channel;
        std::string clip;  // name of the clip on the channel
        float volume;
        bool loop;
        double time;  // the backend clock, seconds since Open
    };

    const char* Name() const override { return "null"; }
    bool Open(const AudioSettings& settings, std::string* error) override;
    void Close() override;
    bool Decode(const AudioClip& clip, std::shared_ptr<void>& native, std::string* error) override;
    bool Play(int channel, const AudioClip& clip, void* native, float volume, bool loop) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsActive(int channel) const override;
    void Advance(double seconds) override;

    const std::vector<Call>& Calls() const { return _calls; }
    void ClearCalls() { _calls.clear(); }
    size_t CountCalls(EOp op) const;
    // Current state of a channel, for tests.
    float Volume(int channel) const;
    bool IsPaused(int channel) const;
    double Clock() const { return _clock; }

private:
    struct Channel {
        bool active = false;
        bool paused = false;
        bool loop = false;
        float volume = 1.0f;
        double remaining = 0.0;  // seconds left of a non-looping clip
        std::string clip;
    };
    Channel* Find(int channel);
    const Channel* Find(int channel) const;
    void Record(EOp op, int channel);

    std::vector<Channel> _channels;
    Channel _music;
    bool _ticking = false;  // some channel may be running down (set by Play and Resume)
    std::vector<Call> _calls;
    double _clock = 0.0;
};

}  // namespace engine
