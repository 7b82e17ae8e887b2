#include "platform/audio/AudioFileInfo.h"

// The decoder is compiled in Debian's libstb; the header only declares it.
#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include <climits>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

namespace {

uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

constexpr uint32_t MaxFmtChunk = 1024;
// Room for the Vorbis decoder's set-up (codebooks, floors, residues); ours need about 200 kB.
constexpr size_t OggArenaBytes = 2u << 20;

bool Fail(std::string* error, const std::filesystem::path& path, const std::string& what) {
    if (error) *error = path.string() + ": " + what;
    return false;
}

bool ReadWav(std::ifstream& in, const std::filesystem::path& path, AudioFileInfo& info, std::string* error) {
    unsigned char riff[12];
    if (!in.read(reinterpret_cast<char*>(riff), 12) || std::memcmp(riff, "RIFF", 4) != 0 || std::memcmp(riff + 8, "WAVE", 4) != 0)
        return Fail(error, path, "not a WAV file (no RIFF/WAVE header)");
    uint32_t byteRate = 0;
    bool haveFmt = false;
    unsigned char head[8];
    while (in.read(reinterpret_cast<char*>(head), 8)) {
        uint32_t size = U32(head + 4);
        if (std::memcmp(head, "fmt ", 4) == 0) {
            if (size < 16) return Fail(error, path, "WAV fmt chunk is too short");
            // A format chunk is 16 to 40 bytes; a hostile size must not decide what is allocated.
            if (size > MaxFmtChunk) return Fail(error, path, "WAV fmt chunk is too large");
            std::vector<unsigned char> fmt(size);
            if (!in.read(reinterpret_cast<char*>(fmt.data()), size)) return Fail(error, path, "WAV fmt chunk is truncated");
            info.channels = U16(fmt.data() + 2);
            info.sampleRate = static_cast<int>(U32(fmt.data() + 4));
            byteRate = U32(fmt.data() + 8);
            haveFmt = true;
            if (size & 1) in.seekg(1, std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFmt) return Fail(error, path, "WAV data chunk comes before the fmt chunk");
            if (byteRate == 0 || info.channels <= 0 || info.sampleRate <= 0)
                return Fail(error, path, "WAV fmt chunk has a zero rate or channel count");
            info.lengthSeconds = static_cast<double>(size) / byteRate;
            return true;
        } else {
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
        }
    }
    return Fail(error, path, haveFmt ? "WAV file has no data chunk" : "WAV file has no fmt chunk");
}

// Rate, channels and length of an Ogg Vorbis stream, from stb_vorbis (the headers, and the
// granule position of the last page).
bool ReadOgg(const std::filesystem::path& path, AudioFileInfo& info, std::string* error) {
    // stb_vorbis works in this buffer instead of the heap: a hostile stream cannot make it take
    // more, and nothing it allocates can outlive the call (it leaks on some failed opens).
    std::vector<char> arena(OggArenaBytes);
    stb_vorbis_alloc alloc{arena.data(), static_cast<int>(arena.size())};
    int failure = 0;
    stb_vorbis* v = stb_vorbis_open_filename(path.c_str(), &failure, &alloc);
    if (!v) return Fail(error, path, "not a readable Ogg Vorbis stream (stb_vorbis error " + std::to_string(failure) + ")");
    stb_vorbis_info vi = stb_vorbis_get_info(v);
    unsigned int frames = stb_vorbis_stream_length_in_samples(v);
    stb_vorbis_close(v);
    info.channels = vi.channels;
    info.sampleRate = vi.sample_rate > static_cast<unsigned>(INT_MAX) ? 0 : static_cast<int>(vi.sample_rate);
    if (info.channels <= 0 || info.sampleRate <= 0) return Fail(error, path, "Vorbis header has a zero rate or channel count");
    info.lengthSeconds = static_cast<double>(frames) / info.sampleRate;
    return true;
}

}  // namespace

std::optional<AudioFileInfo> AudioFileInfo::Read(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path, "cannot open audio file");
        return std::nullopt;
    }
    char magic[4] = {};
    in.read(magic, 4);
    in.seekg(0);
    AudioFileInfo info;
    bool ok = false;
    if (std::memcmp(magic, "RIFF", 4) == 0) {
        info.format = EFormat::Wav;
        ok = ReadWav(in, path, info, error);
    } else if (std::memcmp(magic, "OggS", 4) == 0) {
        info.format = EFormat::OggVorbis;
        in.close();
        ok = ReadOgg(path, info, error);
    } else {
        Fail(error, path, "unknown audio format (expected WAV or Ogg Vorbis)");
    }
    if (!ok) return std::nullopt;
    return info;
}

}  // namespace engine
