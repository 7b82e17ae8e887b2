#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

// How a clip is played: an effect is decoded into memory and mixed on an effect channel; music is
// streamed from its file on the single music channel.
enum class EAudioClipKind { Effect, Music };

// A sound asset: a WAV or Ogg Vorbis file below the data root. Shared by the sources that play it;
// decoded when it first plays, the samples then live as long as the clip (and a channel playing
// it keeps it alive).
class AudioClip {
public:
    AudioClip(std::string name, std::filesystem::path path, EAudioClipKind kind, double lengthSeconds);

    // Loads `name` ("Sounds/target_hit_1", extension optional: .wav, then .ogg) through the
    // process-wide AudioDevice. Names under "Music/" are music; everything else is an effect.
    // Null, with an error naming the resource, when the file is missing or unreadable.
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    static std::shared_ptr<AudioClip> Load(std::string_view name, EAudioClipKind kind);
    static EAudioClipKind KindForName(std::string_view name);

    // The asset name: the file name without folder and extension ("target_hit_1").
    const std::string& Name() const { return _name; }
    const std::filesystem::path& Path() const { return _path; }
    EAudioClipKind Kind() const { return _kind; }
    // Length of one play-through, seconds.
    float Length() const { return static_cast<float>(_length); }
    double LengthExact() const { return _length; }

    // Backend sample data (Mix_Chunk / Mix_Music for the SDL mixer), decoded by the AudioDevice
    // that opened as `generation`; null before decoding or for the null backend.
    void* Native(uint64_t generation) const { return generation == _nativeGeneration ? _native.get() : nullptr; }
    void SetNative(std::shared_ptr<void> native, uint64_t generation);

private:
    std::string _name;
    std::filesystem::path _path;
    EAudioClipKind _kind;
    double _length;
    std::shared_ptr<void> _native;
    uint64_t _nativeGeneration = 0;
};

}  // namespace engine
