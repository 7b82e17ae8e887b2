#include "platform/store/SaveDirectoryLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

namespace fs = std::filesystem;

SaveDirectoryLock::~SaveDirectoryLock() {
    if (_fd >= 0) close(_fd);  // releases the lock
}

std::unique_ptr<SaveDirectoryLock> SaveDirectoryLock::Acquire(const fs::path& dir, std::string* error) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    const fs::path file = dir / FileName;
    int fd = open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        *error = file.string() + ": cannot be opened: " + std::strerror(errno);
        return nullptr;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        int e = errno;
        close(fd);
        *error = e == EWOULDBLOCK ? "another Carom is already playing on the save directory " + dir.string()
                                  : file.string() + ": cannot be locked: " + std::strerror(e);
        return nullptr;
    }
    // The owner's pid, for a person wondering who holds the directory; the lock is what counts.
    std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) == 0 && write(fd, pid.data(), pid.size()) < 0) {
        // Informational only: a lock without the pid written is still the lock.
    }
    return std::unique_ptr<SaveDirectoryLock>(new SaveDirectoryLock(fd));
}

}  // namespace engine
