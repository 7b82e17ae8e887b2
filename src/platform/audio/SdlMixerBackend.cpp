/*
 * Plays clips on a real device through SDL_mixer, whose functions are called through the table
 * from SdlMixerLibrary. Open must succeed before Play, Stop or the other channel calls have an
 * effect; Decode turns a clip into a native handle that Play then takes. Music goes through the
 * mixer's separate music functions, so most methods branch on MusicChannel first. Two flags track
 * whether music was started and whether it is paused.
 */
#include "detail/audio/SdlMixerBackend.h"

#include <SDL.h>

#include <algorithm>

#include "detail/audio/SdlMixerLibrary.h"
#include "platform/audio/AudioClip.h"

namespace engine {

namespace {
// Rounds to the nearest step of the mixer's 0 to 128 scale: 0.7 gives 89.6, plus 0.5 is 90.1, cut
// to 90.
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlMixerBackend::~SdlMixerBackend() { Close(); }

bool SdlMixerBackend::Open(const AudioSettings& settings, std::string* error) {
    if (_open) return true;
    _mix = SdlMixerLibrary::Get(error);
    if (!_mix) return false;
    // Audio is started only if nobody else has done so, and _initedAudio remembers it, so that
    // Close does not shut down a subsystem others use.
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = std::string("SDL audio could not start: ") + SDL_GetError();
            return false;
        }
        _initedAudio = true;
    }
    _mix->Init(MIX_INIT_OGG);
    if (_mix->OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, settings.outputChannels, settings.chunkSize) != 0) {
        if (error) *error = std::string("SDL_mixer could not open the audio device: ") + SDL_GetError();
        _mix->Quit();
        if (_initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _initedAudio = false;
        return false;
    }
    // The mixer returns the number of channels it really has; the range checks below rely on that
    // number, not on the setting.
    _channels = _mix->AllocateChannels(settings.effectChannels);
    _open = true;
    return true;
}

void SdlMixerBackend::Close() {
    if (!_open) return;
    // Channel -1 means all channels. Playback is halted before the device closes.
    _mix->HaltChannel(-1);
    _mix->HaltMusic();
    _mix->CloseAudio();
    _mix->Quit();
    if (_initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _initedAudio = false;
    _open = false;
    _musicLoaded = _musicPaused = false;
}

bool SdlMixerBackend::Decode(const AudioClip& clip, std::shared_ptr<void>& native, std::string* error) {
    const std::string path = clip.Path().string();
    if (!_mix) {
        if (error) *error = path + ": the audio device is not open";
        return false;
    }
    if (clip.Kind() == EAudioClipKind::Music) {
        Mix_Music* m = _mix->LoadMUS(path.c_str());
        if (!m) {
            if (error) *error = path + ": cannot load music: " + SDL_GetError();
            return false;
        }
        // The deleter captures the function table, not this backend, so a clip may outlive the
        // backend object.
        native = std::shared_ptr<void>(m, [mix = _mix](void* p) { mix->FreeMusic(static_cast<Mix_Music*>(p)); });
        return true;
    }
    // The final 1 makes the mixer close the file stream itself, whether or not loading succeeds.
    Mix_Chunk* c = _mix->LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!c) {
        if (error) *error = path + ": cannot load sound: " + SDL_GetError();
        return false;
    }
    // SDL_mixer converts into a buffer sized for its intermediate formats (several times the
    // result, mostly written); the chunk keeps a copy of exactly its samples instead.
    if (c->allocated && c->alen > 0) {
        if (auto* exact = static_cast<Uint8*>(SDL_malloc(c->alen))) {
            SDL_memcpy(exact, c->abuf, c->alen);
            SDL_free(c->abuf);
            c->abuf = exact;
        }
    }
    native = std::shared_ptr<void>(c, [mix = _mix](void* p) { mix->FreeChunk(static_cast<Mix_Chunk*>(p)); });
    return true;
}

bool SdlMixerBackend::Play(int channel, const AudioClip& /*clip*/, void* native, float volume, bool loop) {
    if (!_open || !native) return false;
    if (channel == MusicChannel) {
        _mix->VolumeMusic(MixVolume(volume));
        // The two calls count differently: for music 1 means play once, while PlayChannelTimed
        // below takes the number of extra repeats, so 0 means once. In both, -1 loops forever.
        if (_mix->PlayMusic(static_cast<Mix_Music*>(native), loop ? -1 : 1) != 0) return false;
        _musicLoaded = true;
        _musicPaused = false;
        return true;
    }
    if (channel < 0 || channel >= _channels) return false;
    _mix->Volume(channel, MixVolume(volume));
    // The last -1 sets no time limit. Success returns the channel used, and an error returns -1,
    // which never equals a valid channel.
    return _mix->PlayChannelTimed(channel, static_cast<Mix_Chunk*>(native), loop ? -1 : 0, -1) == channel;
}

void SdlMixerBackend::Stop(int channel) {
    if (!_open) return;
    if (channel == MusicChannel) {
        _mix->HaltMusic();
        _musicLoaded = _musicPaused = false;
    } else if (channel >= 0 && channel < _channels) {
        _mix->HaltChannel(channel);
    }
}

void SdlMixerBackend::Pause(int channel) {
    if (!_open) return;
    if (channel == MusicChannel) {
        // Music that has already ended is not marked paused, or IsActive would report it as active
        // until Resume or Stop.
        if (_musicLoaded && _mix->PlayingMusic()) {
            _mix->PauseMusic();
            _musicPaused = true;
        }
    } else if (channel >= 0 && channel < _channels) {
        _mix->Pause(channel);
    }
}

void SdlMixerBackend::Resume(int channel) {
    if (!_open) return;
    if (channel == MusicChannel) {
        if (_musicPaused) _mix->ResumeMusic();
        _musicPaused = false;
    } else if (channel >= 0 && channel < _channels) {
        _mix->Resume(channel);
    }
}

void SdlMixerBackend::SetVolume(int channel, float volume) {
    if (!_open) return;
    if (channel == MusicChannel)
        _mix->VolumeMusic(MixVolume(volume));
    else if (channel >= 0 && channel < _channels)
        _mix->Volume(channel, MixVolume(volume));
}

bool SdlMixerBackend::IsActive(int channel) const {
    if (!_open) return false;
    // Paused music counts as active; the mixer's own query says no while paused.
    if (channel == MusicChannel) return _musicLoaded && (_musicPaused || _mix->PlayingMusic());
    // Unlike the music query, Playing also counts a paused channel, so effects need no pause flag
    // of their own.
    return channel >= 0 && channel < _channels && _mix->Playing(channel) != 0;
}

}  // namespace engine
