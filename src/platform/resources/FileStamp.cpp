/*
 * Fills a FileStamp from one stat call, without opening the file.
 */
#include "platform/resources/FileStamp.h"

#include <sys/stat.h>

namespace engine {

FileStamp FileStamp::Of(const std::filesystem::path& path) {
    struct stat st {};
    FileStamp s;
    // A failed stat, a directory or another special file gives the default stamp, which tests
    // false.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return s;
    s.exists = true;
    s.device = static_cast<std::uint64_t>(st.st_dev);
    s.inode = static_cast<std::uint64_t>(st.st_ino);
    s.size = static_cast<std::uintmax_t>(st.st_size);
    s.writeTimeNs = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    return s;
}

}  // namespace engine
