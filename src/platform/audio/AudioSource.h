#pragma once
#include <memory>
#include <vector>

#include "platform/audio/AudioDevice.h"
#include "platform/scene/Component.h"

namespace engine {

class AudioClip;

// A component that plays one clip through AudioDevice::Instance(): music clips on the music
// channel, effects on an effect channel. Scene data fields: "clip" (resource name, e.g.
// "Sounds/target_hit_1" or "Music/bgm_sunny"), "volume" (0..1), "loop", "playOnAwake", "mute".
//
// Mute silences without stopping: a muted source keeps its place in the clip. Loop applies from
// the next Play. With playOnAwake the clip starts whenever the component becomes enabled; it
// stops when the component is disabled or destroyed.
class AudioSource : public Component {
public:
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // Replaces the clip; a sound of the old clip stops.
    void SetClip(std::shared_ptr<AudioClip> clip);
    float Volume() const { return _volume; }
    void SetVolume(float volume);  // clamped to 0..1, applies at once
    bool Loop() const { return _loop; }
    void SetLoop(bool loop) { _loop = loop; }
    bool PlayOnAwake() const { return _playOnAwake; }
    void SetPlayOnAwake(bool p) { _playOnAwake = p; }
    bool Mute() const { return _mute; }
    void SetMute(bool mute);

    // Starts the clip from its beginning (restarting it if it plays). Nothing without a clip.
    void Play();
    void Stop();
    // Pause keeps the position; UnPause goes on from it. Both do nothing when nothing plays.
    void Pause();
    void UnPause();
    // Playing and not paused by Pause (an app pause does not count).
    bool IsPlaying() const;

    // Plays `clip` once on an effect channel, besides and independent of the source's own clip;
    // at the source's volume times `volumeScale`, silent when muted. Stop ends these too.
    void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

    void Deserialize(FieldReader& reader) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    float EffectiveVolume() const { return _mute ? 0.0f : _volume; }

    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    bool _loop = false;
    bool _playOnAwake = true;
    bool _mute = false;
    AudioVoice _voice;
    struct OneShot {
        AudioVoice voice;
        float scale;
    };
    std::vector<OneShot> _oneShots;
};

}  // namespace engine
