#include "detail/audio/SdlMixerBackend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>

#include "platform/audio/AudioClip.h"

namespace engine {

namespace {
int MixVolume(float v) { return static_cast<int>(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

SdlMixerBackend::~SdlMixerBackend() { Close(); }

bool SdlMixerBackend::Open(const AudioSettings& settings, std::string* error) {
    if (_open) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (error) *error = std::string("SDL audio could not start: ") + SDL_GetError();
            return false;
        }
        _initedAudio = true;
    }
    Mix_Init(MIX_INIT_OGG);
    if (Mix_OpenAudio(settings.frequency, MIX_DEFAULT_FORMAT, settings.outputChannels, settings.chunkSize) != 0) {
        if (error) *error = std::string("SDL_mixer could not open the audio device: ") + Mix_GetError();
        Mix_Quit();
        if (_initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        _initedAudio = false;
        return false;
    }
    _channels = Mix_AllocateChannels(settings.effectChannels);
    _open = true;
    return true;
}

void SdlMixerBackend::Close() {
    if (!_open) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    Mix_CloseAudio();
    Mix_Quit();
    if (_initedAudio) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    _initedAudio = false;
    _open = false;
    _musicLoaded = _musicPaused = false;
}

bool SdlMixerBackend::Decode(const AudioClip& clip, std::shared_ptr<void>& native, std::string* error) {
    const std::string path = clip.Path().string();
    if (clip.Kind() == EAudioClipKind::Music) {
        Mix_Music* m = Mix_LoadMUS(path.c_str());
        if (!m) {
            if (error) *error = path + ": cannot load music: " + Mix_GetError();
            return false;
        }
        native = std::shared_ptr<void>(m, [](void* p) { Mix_FreeMusic(static_cast<Mix_Music*>(p)); });
        return true;
    }
    Mix_Chunk* c = Mix_LoadWAV_RW(SDL_RWFromFile(path.c_str(), "rb"), 1);
    if (!c) {
        if (error) *error = path + ": cannot load sound: " + Mix_GetError();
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
    native = std::shared_ptr<void>(c, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    return true;
}

bool SdlMixerBackend::Play(int channel, const AudioClip& /*clip*/, void* native, float volume, bool loop) {
    if (!_open || !native) return false;
    if (channel == MusicChannel) {
        Mix_VolumeMusic(MixVolume(volume));
        if (Mix_PlayMusic(static_cast<Mix_Music*>(native), loop ? -1 : 1) != 0) return false;
        _musicLoaded = true;
        _musicPaused = false;
        return true;
    }
    if (channel < 0 || channel >= _channels) return false;
    Mix_Volume(channel, MixVolume(volume));
    return Mix_PlayChannel(channel, static_cast<Mix_Chunk*>(native), loop ? -1 : 0) == channel;
}

void SdlMixerBackend::Stop(int channel) {
    if (!_open) return;
    if (channel == MusicChannel) {
        Mix_HaltMusic();
        _musicLoaded = _musicPaused = false;
    } else if (channel >= 0 && channel < _channels) {
        Mix_HaltChannel(channel);
    }
}

void SdlMixerBackend::Pause(int channel) {
    if (!_open) return;
    if (channel == MusicChannel) {
        if (_musicLoaded && Mix_PlayingMusic()) {
            Mix_PauseMusic();
            _musicPaused = true;
        }
    } else if (channel >= 0 && channel < _channels) {
        Mix_Pause(channel);
    }
}

void SdlMixerBackend::Resume(int channel) {
    if (!_open) return;
    if (channel == MusicChannel) {
        if (_musicPaused) Mix_ResumeMusic();
        _musicPaused = false;
    } else if (channel >= 0 && channel < _channels) {
        Mix_Resume(channel);
    }
}

void SdlMixerBackend::SetVolume(int channel, float volume) {
    if (!_open) return;
    if (channel == MusicChannel)
        Mix_VolumeMusic(MixVolume(volume));
    else if (channel >= 0 && channel < _channels)
        Mix_Volume(channel, MixVolume(volume));
}

bool SdlMixerBackend::IsActive(int channel) const {
    if (!_open) return false;
    // Paused music counts as active; the mixer's own query says no while paused.
    if (channel == MusicChannel) return _musicLoaded && (_musicPaused || Mix_PlayingMusic());
    return channel >= 0 && channel < _channels && Mix_Playing(channel) != 0;
}

}  // namespace engine
