/*
 * Simulates a mixer's channels in memory and logs what happens to them. Play, Stop, Pause, Resume
 * and SetVolume change a channel's state and add an entry to the log, while Advance moves the
 * clock and ends clips that have run out. The _ticking flag links them: Play and Resume raise it,
 * and Advance recomputes it.
 */
#include "platform/audio/NullAudioBackend.h"

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace engine {

bool NullAudioBackend::Open(const AudioSettings& settings, std::string* /*error*/) {
    // A negative channel count becomes 0, leaving only the music channel. The call log is not
    // cleared here, though the clock restarts at 0.
    _channels.assign(static_cast<size_t>(std::max(0, settings.effectChannels)), Channel{});
    _music = Channel{};
    _clock = 0.0;
    return true;
}

void NullAudioBackend::Close() {
    _channels.clear();
    _music = Channel{};
}

bool NullAudioBackend::Decode(const AudioClip& /*clip*/, std::shared_ptr<void>& native, std::string* /*error*/) {
    // No decoded data is needed, since Play takes the length and name from the clip itself.
    native.reset();
    return true;
}

NullAudioBackend::Channel* NullAudioBackend::Find(int channel) {
    if (channel == MusicChannel) return &_music;
    if (channel < 0 || channel >= static_cast<int>(_channels.size())) return nullptr;
    return &_channels[static_cast<size_t>(channel)];
}

const NullAudioBackend::Channel* NullAudioBackend::Find(int channel) const {
    return const_cast<NullAudioBackend*>(this)->Find(channel);
}

void NullAudioBackend::Record(EOp op, int channel) {
    const Channel* c = Find(channel);
    // Copies the channel's state as it is now, so Play and SetVolume must update the channel
    // before they record. An unknown channel gives an empty name and zero volume.
    _calls.push_back({op, channel, c ? c->clip : std::string(), c ? c->volume : 0.0f, c ? c->loop : false, _clock});
}

bool NullAudioBackend::Play(int channel, const AudioClip& clip, void* /*native*/, float volume, bool loop) {
    Channel* c = Find(channel);
    if (!c) return false;
    *c = Channel{true, false, loop, volume, clip.LengthExact(), clip.Name()};
    Record(EOp::Play, channel);
    // A clip of zero length ends at once, as a mixer would.
    if (!loop && c->remaining <= 0.0) c->active = false;
    if (c->active && !loop) _ticking = true;
    return true;
}

void NullAudioBackend::Stop(int channel) {
    if (Channel* c = Find(channel); c && c->active) {
        Record(EOp::Stop, channel);
        c->active = false;
        c->paused = false;
    }
}

void NullAudioBackend::Pause(int channel) {
    if (Channel* c = Find(channel); c && c->active && !c->paused) {
        c->paused = true;
        Record(EOp::Pause, channel);
    }
}

void NullAudioBackend::Resume(int channel) {
    if (Channel* c = Find(channel); c && c->active && c->paused) {
        c->paused = false;
        Record(EOp::Resume, channel);
        if (!c->loop) _ticking = true;
    }
}

void NullAudioBackend::SetVolume(int channel, float volume) {
    if (Channel* c = Find(channel)) {
        c->volume = volume;
        // An idle channel stores the volume without a log entry, and the next Play overwrites it.
        if (c->active) Record(EOp::Volume, channel);
    }
}

bool NullAudioBackend::IsActive(int channel) const {
    const Channel* c = Find(channel);
    return c && c->active;
}

float NullAudioBackend::Volume(int channel) const {
    const Channel* c = Find(channel);
    return c ? c->volume : 0.0f;
}

bool NullAudioBackend::IsPaused(int channel) const {
    const Channel* c = Find(channel);
    return c && c->active && c->paused;
}

void NullAudioBackend::Advance(double seconds) {
    if (seconds <= 0.0) return;
    _clock += seconds;
    // Only playing, unpaused, non-looping clips run down; with none (most frames) there is
    // nothing to sweep.
    if (!_ticking) return;
    bool ticking = false;
    auto tick = [&](Channel& c, int index) {
        if (!c.active || c.paused || c.loop) return;
        c.remaining -= seconds;
        // The tolerance absorbs rounding: a 1.0 second clip advanced ten times by 0.1 has about
        // 1.4e-16 left, not 0, and must end on that step.
        if (c.remaining <= 1e-9) {
            c.active = false;
            Record(EOp::End, index);
        } else {
            ticking = true;
        }
    };
    for (size_t i = 0; i < _channels.size(); ++i) tick(_channels[i], static_cast<int>(i));
    tick(_music, MusicChannel);
    // Paused channels do not keep the flag up, which is why Resume has to raise it again.
    _ticking = ticking;
}

size_t NullAudioBackend::CountCalls(EOp op) const {
    return static_cast<size_t>(std::count_if(_calls.begin(), _calls.end(), [op](const Call& c) { return c.op == op; }));
}

}  // namespace engine
