#pragma once
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// An exclusive claim on a save directory for the life of the object: an advisory lock (flock) on
// "<dir>/carom.lock", which holds the owner's process id for people who look. The kernel drops the
// lock when the process ends however it ends, so a crash never leaves the directory locked.
// Readers that only look at the store (the `prefs list`/`prefs get` commands) do not take it.
class SaveDirectoryLock {
public:
    ~SaveDirectoryLock();
    SaveDirectoryLock(const SaveDirectoryLock&) = delete;
    SaveDirectoryLock& operator=(const SaveDirectoryLock&) = delete;

    // Creates the directory when needed and takes its lock without waiting. Null with a one-line
    // `error` when another process holds it or the lock file cannot be made.
    static std::unique_ptr<SaveDirectoryLock> Acquire(const std::filesystem::path& dir, std::string* error);

    static constexpr const char* FileName = "carom.lock";

private:
    explicit SaveDirectoryLock(int fd) : _fd(fd) {}
    int _fd = -1;
};

}  // namespace engine
