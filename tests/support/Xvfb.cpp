#include "support/Xvfb.h"

#include <fcntl.h>
#include <poll.h>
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
    if (const char* previous = std::getenv("DISPLAY")) _previous = previous;
    // Software GL starts a rasteriser thread per core in every game window; ctest runs many GUI
    // tests at once, and that many threads fighting over the cores slows each window's frames
    // far below real time. A few threads each keep the windows at speed (a setting given from
    // outside wins).
    setenv("LP_NUM_THREADS", "3", 0);
    const char* asked = std::getenv("CAROM_TEST_DISPLAY");
    if (asked && *asked) {
        _display = asked;
        setenv("DISPLAY", asked, 1);
        _ok = true;
        return;
    }
    _ok = Start();
}

// The server chooses a free display itself (-displayfd) and tells us its number, so that GUI
// tests running in parallel never share or steal a display.
bool Xvfb::Start() {
    int fds[2];
    if (pipe(fds) != 0) {
        _error = std::string("pipe: ") + std::strerror(errno);
        return false;
    }
    pid_t pid = fork();
    if (pid < 0) {
        _error = std::string("fork: ") + std::strerror(errno);
        return false;
    }
    if (pid == 0) {
        close(fds[0]);
        int null = open("/dev/null", O_RDWR);
        if (null >= 0) {
            dup2(null, STDOUT_FILENO);
            dup2(null, STDERR_FILENO);
        }
        std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
               static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string number;
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(15);
    while (std::chrono::steady_clock::now() < until) {
        pollfd p{fds[0], POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char c;
            ssize_t n = read(fds[0], &c, 1);
            if (n <= 0) break;
            if (c == '\n') break;
            number.push_back(c);
            continue;
        }
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            close(fds[0]);
            _error = WIFEXITED(status) && WEXITSTATUS(status) == 127 ? "Xvfb is not installed (package xvfb)"
                                                                    : "Xvfb exited before choosing a display";
            return false;
        }
    }
    close(fds[0]);
    if (number.empty()) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        _error = "Xvfb did not report a display within 15 s";
        return false;
    }
    while (std::chrono::steady_clock::now() < until && !Accepts(std::stoi(number)))
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    _pid = pid;
    _display = ":" + number;
    setenv("DISPLAY", _display.c_str(), 1);
    return true;
}

Xvfb::~Xvfb() {
    if (_previous) setenv("DISPLAY", _previous->c_str(), 1);
    else unsetenv("DISPLAY");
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
}

}  // namespace testsupport
