/*
 * Gives audio tests short silent WAV files in a temporary folder and points the resource root
 * there. A TempDataRoot must be constructed before clips are loaded by name and must outlive their
 * loading, because its destructor puts the old root back and deletes the folder. Both ends reopen
 * the process-wide audio device as headless.
 */
#pragma once
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/audio/AudioDevice.h"
#include "platform/resources/Resources.h"

namespace audio_test {

// Writes a silent 16-bit mono PCM WAV of `seconds` at 22050 Hz.
inline void WriteWav(const std::filesystem::path& path, double seconds) {
    std::filesystem::create_directories(path.parent_path());
    const uint32_t rate = 22050;
    // Adding 0.5 rounds to the nearest frame, so a product just below a whole number loses none.
    // Half a second gives 11025 frames and 22050 data bytes.
    const uint32_t frames = static_cast<uint32_t>(seconds * rate + 0.5);
    const uint32_t dataSize = frames * 2;
    std::ofstream out(path, std::ios::binary);
    // Writes the bytes in the host's order, which matches WAV's little-endian fields on a
    // little-endian machine.
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk and 8 for the
    // data header make 36.
    u32(36 + dataSize);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(dataSize);
    std::string zeros(dataSize, '\0');
    out.write(zeros.data(), dataSize);
}

// A temporary data root with a few WAV files; the process-wide device is headless while it lives.
class TempDataRoot {
public:
    TempDataRoot() {
        root = std::filesystem::temp_directory_path() / ("carom_audio_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(root);
        // Saved before the root changes, so the destructor can restore it.
        previous = engine::Resources::Root();
        engine::Resources::SetRoot(root);
        engine::AudioDevice::Instance().Open({.headless = true, .settings = {}});
    }
    ~TempDataRoot() {
        engine::AudioDevice::Instance().Open({.headless = true, .settings = {}});
        engine::Resources::SetRoot(previous);
        // With an error code, remove_all reports a failed delete instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(root, ec);
    }
    void Wav(const std::string& name, double seconds) { WriteWav(root / name, seconds); }
    std::filesystem::path root;
    std::filesystem::path previous;
    static inline int counter = 0;
};

}  // namespace audio_test
