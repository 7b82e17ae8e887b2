#pragma once
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

// What a clip's file header says, read without decoding and without an audio device, so headless
// and windowed runs agree on every clip's length. Knows RIFF/WAVE (PCM or float) and Ogg Vorbis.
struct AudioFileInfo {
    enum class EFormat { Wav, OggVorbis };

    EFormat format = EFormat::Wav;
    int sampleRate = 0;  // frames per second
    int channels = 0;
    double lengthSeconds = 0.0;

    // Reads `path`; nullopt with `error` set to a one-line message naming the file on failure.
    static std::optional<AudioFileInfo> Read(const std::filesystem::path& path, std::string* error);
};

}  // namespace engine
