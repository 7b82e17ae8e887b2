#pragma once
#include <cstdint>
#include <filesystem>

namespace engine {

// What tells one version of a file from another without reading it: its size and the time it was
// last written (nanoseconds). A memo of what a file held is valid while the stamp is unchanged;
// a tool that rewrites the file between two reads changes at least the write time.
struct FileStamp {
    bool exists = false;  // false: no regular file was there (and the other fields are 0)
    // The file itself, whatever path named it ("data/x.json" and "/abs/data/x.json" alike).
    std::uint64_t device = 0, inode = 0;
    std::uintmax_t size = 0;
    std::int64_t writeTimeNs = 0;

    // The stamp of the regular file at `path` (one stat).
    static FileStamp Of(const std::filesystem::path& path);
    explicit operator bool() const { return exists; }

    friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

}  // namespace engine
