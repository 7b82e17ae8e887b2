#pragma once
#include <optional>
#include <string>

namespace testsupport {

// A display for GUI tests. Every test gets a private Xvfb server on a display number the server
// chooses itself, so tests never open windows on the player's desktop nor fight over one display
// when ctest runs them in parallel: DISPLAY is pointed at it, and the destructor stops that server
// and restores the DISPLAY the process had. Only CAROM_TEST_DISPLAY (for example ":0", to watch a
// test) asks for a given display instead; the DISPLAY found in the environment is never used.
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
    std::optional<std::string> _previous;  // DISPLAY before the test, restored after it
};

}  // namespace testsupport
