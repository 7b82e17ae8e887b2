#pragma once
#include <memory>
#include <vector>

#include "foundation/MonoSingleton.h"
#include "platform/core/Object.h"

namespace engine {
class AudioClip;
}

class SoundManager;

// The game's sound cues: which clip belongs to which happening, the throttling of the two cues
// that come in bursts, and the background-music rotation. Effects are played through
// AndroidSoundTool by clip name; music through SoundManager.
//
// Scene data: "targetClips", "bgmClips" (lists of clip resource names, e.g. "Sounds/target_hit_1",
// "Music/bgm_sunny"), "normalWallClip", "bounceWallClip", "bombClip", "lvCompleteSound",
// "diamondClip" (one clip resource name each).
//
// Throttling: PlayTargetSound and PlayDiamondSound each play at most once in any two consecutive
// frames; requests in between are dropped. Wall, bomb and completion cues are not throttled.
//
// Music: PlayBgm starts a random track (repeats allowed), and one play-through later (a one-shot
// scheduler timer of the track's length, armed one frame after the track starts) the next random
// track follows. The rotation goes on while music is off; switching music on starts a new track at
// once and restarts the rotation from it (one chain at a time). Main thread only.
class SoundControl : public MonoSingleton<SoundControl> {
public:
    ~SoundControl() override;

    std::vector<std::shared_ptr<engine::AudioClip>> targetClips;
    std::shared_ptr<engine::AudioClip> normalWallClip;
    std::shared_ptr<engine::AudioClip> bounceWallClip;
    std::shared_ptr<engine::AudioClip> bombClip;
    std::vector<std::shared_ptr<engine::AudioClip>> bgmClips;
    std::shared_ptr<engine::AudioClip> lvCompleteSound;
    std::shared_ptr<engine::AudioClip> diamondClip;
    // Length of the current music track, seconds.
    float bgmLength = 1.0f;

    void Deserialize(engine::FieldReader& reader) override;
    // Takes the sound manager and its music-state callback, clears the throttles, brings up the
    // sound plug-in and preloads every effect clip ("mp3").
    void Start() override;
    // Lowers both throttles by one frame.
    void Update() override;
    // Drops this object's music-state callback and scheduler entries.
    void OnDestroy() override;

    // A random clip of targetClips, priority 1; throttled.
    void PlayTargetSound();
    // diamondClip, priority 1; throttled.
    void PlayDiamondSound();
    // normalWallClip, priority 2.
    void PlayNormalWallSound();
    // bounceWallClip, priority 2.
    void PlayBounceWallSound();
    // bombClip, priority 2.
    void PlayBombSound();
    // lvCompleteSound, priority 3.
    void PlayCompleteSound();
    // Starts the music rotation (start-up).
    void PlayBgm();

    // A random track now; arms AddBgmTimer for the next frame.
    void PlayBgmRandom();
    // A one-shot timer of bgmLength seconds that calls PlayBgmRandom.
    void AddBgmTimer();
    // Music switched on: a new random track at once. Off: nothing.
    void OnMusicStateChange(bool state);

    int NeedTargetSound() const { return _needTargetSound; }
    int NeedDiamondSound() const { return _needDiamondSound; }

private:
    // Forgets every reference held elsewhere to this object (also run by the destructor, because
    // a scene torn down as a whole does not run OnDestroy).
    void Detach();
    // Removes this object's pending rotation entries (the armed timer and the arming frame).
    void CancelRotation();
    static void PlayEffect(const std::shared_ptr<engine::AudioClip>& clip, int priority);

    engine::Ref<SoundManager> _soundManager;
    int _needTargetSound = 0;
    int _needDiamondSound = 0;
};
