/*
 * Finds a sound file's channel count, sample rate and length from its headers, without decoding
 * samples. The first four bytes choose the WAV or the Ogg parser, and both fill the same
 * AudioFileInfo. The WAV parser walks the chunks forward, while the Ogg parser takes the rate from
 * the start of the file and the length from its end. A parser that fails may have set some fields,
 * so Read then returns nullopt.
 */
#include "platform/audio/AudioFileInfo.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace engine {

namespace {

// The top byte is widened before its shift, because 128 or more shifted by 24 does not fit an int.
// Bytes 44 AC 00 00 (hex) give 44100.
uint32_t U32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint64_t U64(const unsigned char* p) { return uint64_t(U32(p)) | (uint64_t(U32(p + 4)) << 32); }

constexpr uint32_t MaxFmtChunk = 1024;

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
            // RIFF pads odd chunks to an even length without counting the pad byte in size; unless
            // it is skipped, the next header is read one byte early.
            if (size & 1) in.seekg(1, std::ios::cur);
        } else if (std::memcmp(head, "data", 4) == 0) {
            if (!haveFmt) return Fail(error, path, "WAV data chunk comes before the fmt chunk");
            if (byteRate == 0 || info.channels <= 0 || info.sampleRate <= 0)
                return Fail(error, path, "WAV fmt chunk has a zero rate or channel count");
            // Uses the declared chunk size and reads no samples: 352800 bytes at 176400 bytes per
            // second give 2.0 seconds.
            info.lengthSeconds = static_cast<double>(size) / byteRate;
            return true;
        } else {
            // Widened before the pad byte is added, so the largest 32-bit size cannot wrap to 0.
            // After a seek past the end the next header read fails, which ends the loop.
            in.seekg(static_cast<std::streamoff>(size) + (size & 1), std::ios::cur);
        }
    }
    return Fail(error, path, haveFmt ? "WAV file has no data chunk" : "WAV file has no fmt chunk");
}

// Length of an Ogg Vorbis stream: the granule position (frames) of the last page over the rate
// given in the identification header. Read by hand rather than with stb_vorbis: the decoder in
// Debian's libstb crashes on malformed streams within seconds of fuzzing (fuzz/corpus/Audio).
bool ReadOgg(std::ifstream& in, const std::filesystem::path& path, AudioFileInfo& info, std::string* error) {
    std::vector<unsigned char> first(4096);
    in.read(reinterpret_cast<char*>(first.data()), static_cast<std::streamsize>(first.size()));
    first.resize(static_cast<size_t>(in.gcount()));
    static const unsigned char ident[] = {0x01, 'v', 'o', 'r', 'b', 'i', 's'};
    auto it = std::search(first.begin(), first.end(), std::begin(ident), std::end(ident));
    // The fields read below reach 15 bytes past the match: channels at 11, the rate at 12 to 15.
    if (it == first.end() || first.end() - it < 16) return Fail(error, path, "Ogg file has no Vorbis identification header");
    const unsigned char* p = &*it;
    info.channels = p[11];
    info.sampleRate = static_cast<int>(U32(p + 12));
    if (info.channels <= 0 || info.sampleRate <= 0) return Fail(error, path, "Vorbis header has a zero rate or channel count");

    // Reading a file shorter than 4096 bytes sets the fail state, and the seeks below would then
    // do nothing.
    in.clear();
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // An Ogg page is at most 65307 bytes, so this tail can hold the whole last page.
    const std::streamoff tailSize = std::min<std::streamoff>(size, 65536);
    std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
    in.seekg(size - tailSize);
    in.read(reinterpret_cast<char*>(tail.data()), tailSize);
    // Going backwards, the first match is the last page marker in the file. Starting 27 bytes (the
    // fixed page header) before the end keeps the granule at bytes 6 to 13 inside the buffer; a
    // shorter tail gives a negative start and skips the loop.
    for (std::streamoff i = tailSize - 27; i >= 0; --i) {
        const unsigned char* page = tail.data() + i;
        if (std::memcmp(page, "OggS", 4) == 0) {
            const uint64_t granule = U64(page + 6);
            // 0: the stream ends before any audio (a cut file); all ones: no packet ends there.
            if (granule == 0 || granule == ~uint64_t{0}) return Fail(error, path, "Ogg file's last page carries no length");
            info.lengthSeconds = static_cast<double>(granule) / info.sampleRate;
            return true;
        }
    }
    return Fail(error, path, "Ogg file has no final page");
}

}  // namespace

std::optional<AudioFileInfo> AudioFileInfo::Read(const std::filesystem::path& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, path, "cannot open audio file");
        return std::nullopt;
    }
    // Zeroed so that a file shorter than four bytes falls through to the unknown format branch.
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
        ok = ReadOgg(in, path, info, error);
    } else {
        Fail(error, path, "unknown audio format (expected WAV or Ogg Vorbis)");
    }
    if (!ok) return std::nullopt;
    return info;
}

}  // namespace engine
