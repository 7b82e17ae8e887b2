#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioDevice.h"

namespace engine {

class AudioClip;
class NativeActivity;

// The game's sound plug-in: a pool of preloaded effects played by id, in the manner of a phone's
// sound pool. Main thread only; every call returns at once.
//
// The plug-in owns `maxStreams` effect channels of the activity's audio device. A sound plays on
// a free one; when all are busy, the stream of lowest priority stops for it (the oldest among
// equals), provided that priority is not above the new sound's; otherwise the new sound is dropped.
// Higher numbers are more important.
class NativeSoundPlugin {
public:
    NativeSoundPlugin(int maxStreams, NativeActivity& activity);
    ~NativeSoundPlugin();
    NativeSoundPlugin(const NativeSoundPlugin&) = delete;
    NativeSoundPlugin& operator=(const NativeSoundPlugin&) = delete;

    // Preloads the effect `fileName` from the activity's sound folder and returns its sound id
    // (>= 1, valid for the life of the plug-in; the same file gives the same id). The phone build
    // packs effects as .mp3: when the named file is absent, the same stem with .ogg or .wav is
    // taken. -1 with an error naming the file when nothing loads; names that leave the folder
    // ("..", absolute) are refused.
    int loadSound(std::string_view fileName);

    // Plays sound `soundId` once at `volume` (0..1). Returns the stream id (>= 1), or 0 when the
    // id is unknown (error logged) or the sound lost on priority.
    int playSound(int soundId, float volume, int priority);

    int MaxStreams() const { return static_cast<int>(_streams.size()); }
    // Streams whose sound is still playing.
    int ActiveStreams() const;
    // The clip behind a sound id, or null.
    std::shared_ptr<AudioClip> Sound(int soundId) const;

private:
    struct Stream {
        int channel = -1;
        int streamId = 0;
        int soundId = 0;
        int priority = 0;
        AudioVoice voice;
    };
    bool Busy(const Stream& s) const;

    AudioDevice* _audio;
    std::string _folder;
    std::vector<Stream> _streams;  // one per reserved channel
    std::vector<int> _reserved;
    std::map<int, std::shared_ptr<AudioClip>> _sounds;
    std::map<std::string, int> _idsByPath;
    int _nextSoundId = 1;
    int _nextStreamId = 1;
};

}  // namespace engine
