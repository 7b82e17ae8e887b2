#pragma once
#include <string>

namespace testsupport {

// A display for GUI tests. When DISPLAY is set it is used as is; otherwise an Xvfb server is
// started on a display number it chooses itself, DISPLAY is pointed at it, and the destructor
// stops that server and restores the environment.
class Xvfb {
public:
    Xvfb();
    ~Xvfb();
    Xvfb(const Xvfb&) = delete;
    Xvfb& operator=(const Xvfb&) = delete;

    // True when a display is usable; otherwise Error() says why.
    bool Ok() const { return _ok; }
    const std::string& Error() const { return _error; }
    const std::string& Display() const { return _display; }
    bool Started() const { return _pid > 0; }

private:
    bool Start();
    bool _ok = false;
    std::string _error;
    std::string _display;
    int _pid = -1;
};

}  // namespace testsupport
