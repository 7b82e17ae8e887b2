/*
 * Loads SDL_mixer at run time and fills a table of its function pointers, so the program can start
 * without the library installed. The first call to Get does the loading, and later calls return
 * the same table or the same error. The table is handed out only when every function was found.
 */
#include "detail/audio/SdlMixerLibrary.h"

#include <dlfcn.h>

namespace engine {

namespace {
// The soname the development package links against: the ABI the header describes.
constexpr const char* kSoname = "libSDL2_mixer-2.0.so.0";

struct Loaded {
    SdlMixerLibrary library;
    std::string error;  // empty when every function was found
};

// F is deduced from the table's field, so the cast takes the type declared there. Only the first
// missing name is kept in error, and later failures do not overwrite it.
template <typename F>
bool Resolve(void* handle, const char* name, F& out, std::string& error) {
    out = reinterpret_cast<F>(dlsym(handle, name));
    if (!out && error.empty()) error = std::string(kSoname) + " has no " + name;
    return out != nullptr;
}

Loaded Open() {
    Loaded l;
    // RTLD_NOW binds the library's own symbols at once, so an unresolved one fails here rather
    // than during playback.
    void* h = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
    if (!h) {
        const char* why = dlerror();
        l.error = std::string("SDL_mixer could not be loaded: ") + (why ? why : kSoname);
        return l;
    }
    SdlMixerLibrary& m = l.library;
    std::string& e = l.error;
    Resolve(h, "Mix_Init", m.Init, e);
    Resolve(h, "Mix_Quit", m.Quit, e);
    Resolve(h, "Mix_OpenAudio", m.OpenAudio, e);
    Resolve(h, "Mix_CloseAudio", m.CloseAudio, e);
    Resolve(h, "Mix_AllocateChannels", m.AllocateChannels, e);
    Resolve(h, "Mix_LoadWAV_RW", m.LoadWAV_RW, e);
    Resolve(h, "Mix_FreeChunk", m.FreeChunk, e);
    Resolve(h, "Mix_LoadMUS", m.LoadMUS, e);
    Resolve(h, "Mix_FreeMusic", m.FreeMusic, e);
    Resolve(h, "Mix_PlayChannelTimed", m.PlayChannelTimed, e);
    Resolve(h, "Mix_PlayMusic", m.PlayMusic, e);
    Resolve(h, "Mix_HaltChannel", m.HaltChannel, e);
    Resolve(h, "Mix_HaltMusic", m.HaltMusic, e);
    Resolve(h, "Mix_Pause", m.Pause, e);
    Resolve(h, "Mix_Resume", m.Resume, e);
    Resolve(h, "Mix_PauseMusic", m.PauseMusic, e);
    Resolve(h, "Mix_ResumeMusic", m.ResumeMusic, e);
    Resolve(h, "Mix_Volume", m.Volume, e);
    Resolve(h, "Mix_VolumeMusic", m.VolumeMusic, e);
    Resolve(h, "Mix_Playing", m.Playing, e);
    Resolve(h, "Mix_PlayingMusic", m.PlayingMusic, e);
    // Kept open: the process may still free chunks after the device closed.
    return l;
}
}  // namespace

const SdlMixerLibrary* SdlMixerLibrary::Get(std::string* error) {
    // Initialised once, even with several threads calling; a failed load is remembered and not
    // tried again.
    static const Loaded loaded = Open();
    if (!loaded.error.empty()) {
        if (error) *error = loaded.error;
        return nullptr;
    }
    return &loaded.library;
}

}  // namespace engine
