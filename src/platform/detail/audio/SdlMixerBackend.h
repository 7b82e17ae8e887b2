#pragma once
#include "platform/audio/AudioBackend.h"

namespace engine {

struct SdlMixerLibrary;

// Output through SDL2_mixer (opened at run time, SdlMixerLibrary): 44.1 kHz stereo, effects as decoded chunks on mixing channels, music
// streamed with Mix_LoadMUS on the mixer's music channel.
class SdlMixerBackend : public AudioBackend {
public:
    ~SdlMixerBackend() override;
    const char* Name() const override { return "sdl_mixer"; }
    bool Open(const AudioSettings& settings, std::string* error) override;
    void Close() override;
    bool Decode(const AudioClip& clip, std::shared_ptr<void>& native, std::string* error) override;
    bool Play(int channel, const AudioClip& clip, void* native, float volume, bool loop) override;
    void Stop(int channel) override;
    void Pause(int channel) override;
    void Resume(int channel) override;
    void SetVolume(int channel, float volume) override;
    bool IsActive(int channel) const override;

private:
    const SdlMixerLibrary* _mix = nullptr;  // set by Open
    bool _open = false;
    bool _initedAudio = false;  // we initialised SDL's audio subsystem and quit it on Close
    bool _musicLoaded = false;  // music was started and not stopped
    bool _musicPaused = false;
    int _channels = 0;
};

}  // namespace engine
