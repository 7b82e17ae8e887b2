#pragma once
#include <cstdint>

namespace engine {

// The game clock. Game time is the sum of frame times since the start; it never advances while the
// app is paused. Headless runs advance it by a fixed frame time (frames x frame time), so a run is
// reproducible. Physics and fixed hooks step at FixedDeltaTime (0.02 s) against it.
class GameClock {
public:
    // Seconds of game time since start.
    float Time() const { return static_cast<float>(_time); }
    double TimeExact() const { return _time; }
    // Seconds between the previous frame and this one (0 before the first frame).
    float DeltaTime() const { return static_cast<float>(_deltaTime); }
    // This frame's length whether paused or not, not clamped: the wall time of things that run
    // while the game stands, such as a full-screen ad's countdown, which must not run slow when
    // frames are long.
    float RealDeltaTime() const { return static_cast<float>(_realDeltaTime); }
    // Length of one physics step, seconds.
    float FixedDeltaTime() const { return static_cast<float>(_fixedDeltaTime); }
    // Game time of the fixed step being run, or of the last one.
    float FixedTime() const { return static_cast<float>(_fixedTime); }
    // Frames begun since start; 1 during the first frame.
    uint64_t FrameCount() const { return _frameCount; }

    // Frame-rate cap used by the windowed runner (and the frame time of headless runs).
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps > 0 ? fps : 60; }

    bool Paused() const { return _paused; }
    void SetPaused(bool p) { _paused = p; }
    // Held by the game itself (a pause screen): time stands as while paused, but this is not an
    // app pause, so nothing hears about it, and an app pause ending does not release it.
    bool Held() const { return _held; }
    void SetHeld(bool h) { _held = h; }

    // Begins a frame lasting `dt` seconds. While paused or held the frame count still advances but time
    // does not. Long frames are clamped to `MaxDeltaTime` so physics never spirals.
    void BeginFrame(double dt);
    // True while another fixed step is due in this frame; advances FixedTime by one step.
    bool NextFixedStep();
    // Restarts the fixed-step schedule at the present time: the next step falls one step from now,
    // and the pattern of steps over the frames that follow depends only on those frames, not on
    // how long the clock has run (for a level start that must play the same whenever it comes).
    void RealignFixedSteps() { _fixedTime = _time; }

    static constexpr double MaxDeltaTime = 0.1;

private:
    double _time = 0.0;
    double _deltaTime = 0.0;
    double _realDeltaTime = 0.0;
    double _fixedDeltaTime = 0.02;
    double _fixedTime = 0.0;
    uint64_t _frameCount = 0;
    int _targetFrameRate = 60;
    bool _paused = false;
    bool _held = false;
};

}  // namespace engine
