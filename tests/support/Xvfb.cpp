#include "support/Xvfb.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

namespace testsupport {

namespace {
bool Accepts(int number) {
    int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) return false;
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    std::string path = "/tmp/.X11-unix/X" + std::to_string(number);
    std::strncpy(addr.sun_path, path.c_str(), sizeof addr.sun_path - 1);
    bool ok = connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    close(fd);
    return ok;
}
}  // namespace

Xvfb::Xvfb() {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) {
        _display = d;
        _ok = true;
        return;
    }
    for (int n = 90; n < 140 && !_ok; ++n) {
        if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
        _ok = TryStart(n);
    }
    if (!_ok && _error.empty()) _error = "no free display number for Xvfb";
}

bool Xvfb::TryStart(int number) {
    std::string display = ":" + std::to_string(number);
    pid_t pid = fork();
    if (pid < 0) {
        _error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait until the server accepts connections, or gives up (display taken meanwhile).
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 127) _error = "Xvfb is not installed (package xvfb)";
            return false;
        }
        if (Accepts(number)) {
            _pid = pid;
            _display = display;
            setenv("DISPLAY", display.c_str(), 1);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    _error = "Xvfb " + display + " did not start within 10 s";
    return false;
}

Xvfb::~Xvfb() {
    if (_pid <= 0) return;
    kill(_pid, SIGTERM);
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    int status = 0;
    while (waitpid(_pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            kill(_pid, SIGKILL);
            waitpid(_pid, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    unsetenv("DISPLAY");
}

}  // namespace testsupport
