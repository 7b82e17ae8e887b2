#pragma once

namespace engine {

// Size in pixels of the window (or of the virtual screen of a headless run). Set by the runner.
class Screen {
public:
    static int Width() { return State().width; }
    static int Height() { return State().height; }
    static void SetSize(int width, int height) {
        State().width = width > 0 ? width : 1;
        State().height = height > 0 ? height : 1;
    }

private:
    struct Size {
        int width = 540;
        int height = 960;
    };
    static Size& State() {
        static Size s;
        return s;
    }
};

}  // namespace engine
