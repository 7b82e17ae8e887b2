/*
 * Turns game cues into named, prioritised plug-in sounds and keeps one background-music chain
 * going through the scheduler. Deserialize loads the clips, then Start subscribes to the music
 * switch and preloads the effects under the same clip names that PlayEffect later sends. The music
 * chain alternates between two scheduler entries: PlayBgmRandom arms a frame entry, whose
 * AddBgmTimer arms a timer that leads back to PlayBgmRandom, with bgmLength carrying the track
 * length between them. Both entries hold a pointer to this object, so Detach has to remove them
 * before it goes away.
 */
#include "effects/SoundControl.h"

#include <string>

#include "effects/AndroidSoundTool.h"
#include "effects/SoundManager.h"
#include "foundation/Scheduler.h"
#include "platform/audio/AudioClip.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/Prefab.h"

ENGINE_REGISTER_COMPONENT(SoundControl);

namespace {

// Frames during which a repeat of a throttled cue is dropped, counting the frame it played in.
constexpr int ThrottleFrames = 2;
// Plug-in priorities: higher wins a stream when all are busy.
constexpr int BurstPriority = 1;
constexpr int HitPriority = 2;
constexpr int CompletePriority = 3;

// An absent key or empty name leaves `clip` as it was. A name that fails to load sets it to null
// and is reported; PlayEffect later skips a null clip silently.
void ReadClip(engine::FieldReader& r, const char* key, std::shared_ptr<engine::AudioClip>& clip) {
    if (!r.Has(key)) return;
    std::string name;
    r.Field(key, name);
    if (name.empty()) return;
    clip = engine::AudioClip::Load(name);
    if (!clip) r.Report(key, "no audio clip \"" + name + "\"");
}

// A present key replaces the whole list, even with an empty one. Names that fail to load are
// reported and left out, so the list may be shorter than the data but gains no null entries.
void ReadClips(engine::FieldReader& r, const char* key, std::vector<std::shared_ptr<engine::AudioClip>>& clips) {
    if (!r.Has(key)) return;
    std::vector<std::string> names;
    r.Field(key, names);
    clips.clear();
    for (const auto& name : names) {
        auto clip = engine::AudioClip::Load(name);
        if (!clip) r.Report(key, "no audio clip \"" + name + "\"");
        else clips.push_back(std::move(clip));
    }
}

}  // namespace

void SoundControl::Deserialize(engine::FieldReader& r) {
    MonoSingleton<SoundControl>::Deserialize(r);
    ReadClips(r, "targetClips", targetClips);
    ReadClip(r, "normalWallClip", normalWallClip);
    ReadClip(r, "bounceWallClip", bounceWallClip);
    ReadClip(r, "bombClip", bombClip);
    ReadClips(r, "bgmClips", bgmClips);
    ReadClip(r, "lvCompleteSound", lvCompleteSound);
    ReadClip(r, "diamondClip", diamondClip);
}

void SoundControl::Start() {
    _soundManager = SoundManager::Instance();
    // Subscribed before the early return below, so the music switch still works when there is no
    // sound plug-in.
    if (SoundManager* m = _soundManager.Get()) m->OnMusicStateChange = {this, &SoundControl::OnMusicStateChange};
    _needTargetSound = 0;
    _needDiamondSound = 0;
    AndroidSoundTool* tool = AndroidSoundTool::Instance();
    if (!tool) return;
    tool->Initialize();
    std::vector<std::string> names;
    for (const auto& c : targetClips)
        if (c) names.push_back(c->Name());
    for (const auto* c : {&diamondClip, &normalWallClip, &bounceWallClip, &bombClip, &lvCompleteSound})
        if (*c) names.push_back((*c)->Name());
    tool->LoadSound(names, "mp3");
}

void SoundControl::Update() {
    if (_needTargetSound > 0) --_needTargetSound;
    if (_needDiamondSound > 0) --_needDiamondSound;
}

SoundControl::~SoundControl() { Detach(); }

void SoundControl::OnDestroy() { Detach(); }

// May run twice, from OnDestroy and then from the destructor; the second run finds nothing left to
// remove. The comparison leaves the callback alone if another subscriber has since replaced this
// one.
void SoundControl::Detach() {
    if (SoundManager* m = _soundManager.Get())
        if (m->OnMusicStateChange == engine::Delegate<void(bool)>(this, &SoundControl::OnMusicStateChange))
            m->OnMusicStateChange = {};
    // The scheduler outlives scenes; take every entry that would call into this object.
    CancelRotation();
}

// RemoveTimer and RemoveFrame take out at most one match per call, so each loop repeats until a
// call leaves the count unchanged. With three timers, two of them ours, the count goes 3, 2, 1, 1
// and the loop stops. Starting `n` at count + 1 guarantees a first attempt.
void SoundControl::CancelRotation() {
    Scheduler& s = Scheduler::Instance();
    const Scheduler::OnScheduler timer(this, &SoundControl::PlayBgmRandom);
    const Scheduler::OnScheduler frame(this, &SoundControl::AddBgmTimer);
    for (size_t n = s.TimerCount() + 1; s.TimerCount() < n;) {
        n = s.TimerCount();
        s.RemoveTimer(timer);
    }
    for (size_t n = s.FrameCount() + 1; s.FrameCount() < n;) {
        n = s.FrameCount();
        s.RemoveFrame(frame);
    }
}

void SoundControl::PlayEffect(const std::shared_ptr<engine::AudioClip>& clip, int priority) {
    if (!clip) return;
    if (AndroidSoundTool* tool = AndroidSoundTool::Instance()) tool->PlaySound(clip->Name(), priority);
}

void SoundControl::PlayTargetSound() {
    if (_needTargetSound > 0) return;
    // Set before the empty-list check, so the error below is throttled too. A hit in frame 10 sets
    // 2; the updates lower it to 1 and then 0, so frame 11 stays silent and frame 12 can play
    // again.
    _needTargetSound = ThrottleFrames;
    if (targetClips.empty()) {
        engine::Log::Error("SoundControl: targetClips is empty; a target hit has no sound");
        return;
    }
    PlayEffect(targetClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(targetClips.size())))],
               BurstPriority);
}

void SoundControl::PlayDiamondSound() {
    if (_needDiamondSound > 0) return;
    _needDiamondSound = ThrottleFrames;
    PlayEffect(diamondClip, BurstPriority);
}

void SoundControl::PlayNormalWallSound() { PlayEffect(normalWallClip, HitPriority); }
void SoundControl::PlayBounceWallSound() { PlayEffect(bounceWallClip, HitPriority); }
void SoundControl::PlayBombSound() { PlayEffect(bombClip, HitPriority); }
void SoundControl::PlayCompleteSound() { PlayEffect(lvCompleteSound, CompletePriority); }

void SoundControl::PlayBgm() { PlayBgmRandom(); }

void SoundControl::PlayBgmRandom() {
    if (bgmClips.empty()) {
        engine::Log::Error("SoundControl: bgmClips is empty; there is no music to play");
        return;
    }
    // One rotation chain at a time: a track started early (music switched on) replaces the
    // pending timer instead of adding a second chain that would cut later tracks short.
    CancelRotation();
    // The list is known to be non-empty here, and ReadClips keeps nulls out of it, which the
    // unchecked track->Length() below relies on.
    const auto& track = bgmClips[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(bgmClips.size())))];
    // The start-up sequence may reach its music step before this object's Start has run.
    if (!_soundManager) _soundManager = SoundManager::Instance();
    // PlayMusic ignores the track while music is off, but the length is still taken and the chain
    // armed, so the rotation keeps its pace in silence.
    if (SoundManager* m = _soundManager.Get()) m->PlayMusic(track);
    bgmLength = track->Length();
    Scheduler::Instance().AddFrame(1, false, {this, &SoundControl::AddBgmTimer});
}

void SoundControl::AddBgmTimer() { Scheduler::Instance().AddTimer(bgmLength, false, {this, &SoundControl::PlayBgmRandom}); }

// SetMusicState has already set its switch and unmuted the source when this runs, so PlayMusic
// accepts the new track. Switching off needs no work: the source is muted and the pending timer
// goes on.
void SoundControl::OnMusicStateChange(bool state) {
    if (state) PlayBgmRandom();
}
