#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/core/Delegate.h"

// The game's deferred calls: a parameterless callback after a number of frames, after seconds of
// game time, or on every tick; once or repeatedly. Ticked once per frame by FirstSetup.
//
// A tick runs three passes in this order: frame entries, timer entries, updators. Within a pass due
// entries fire in insertion order (the lists are never sorted). Callbacks may add and remove entries
// of any list while a pass walks it: the pass re-reads the list length at every step, so an entry
// appended during a pass is examined in that pass; after a callback the walk goes on with the entry
// that now follows the fired one, so no entry is skipped or examined twice. A looping entry fires at
// most once per tick and its next due point counts from the previous one. A callback that throws
// ends the tick; its entry stays and fires again on the next tick. Main thread only.
class Scheduler {
public:
    // Callbacks compare equal when made from the same (object, member function); a lambda equals
    // only its own copies. Removal and duplicate checks use that equality.
    using OnScheduler = engine::Delegate<void()>;

    struct FrameScheduler {
        uint32_t ID = 0;         // serial number given at insertion
        uint32_t Frame = 0;      // period in frames
        uint32_t RealFrame = 0;  // tick count at or after which the entry is due
        bool IsLoop = false;
        OnScheduler Callback;
    };

    struct TimeScheduler {
        uint32_t ID = 0;
        double RealTime = 0.0;  // game time (s) at or after which the entry is due (double: the
                                // clock runs for hours, and a float would round the deadline)
        float Time = 0.0f;      // period (s)
        bool IsLoop = false;
        OnScheduler Callback;
    };

    // Seconds of game time; read when the timer pass starts and again after every callback that
    // ran (between two callbacks no code runs that could move it), so each entry is judged by the
    // time as it stands when it is examined.
    using TimeSource = std::function<double()>;

    // The one instance, alive from first use to the end of the process.
    static Scheduler& Instance();

    Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Due `frame` ticks from now; never deduplicated.
    void AddFrame(uint32_t frame, bool loop, OnScheduler callback);
    // Removes the first frame entry with an equal callback, if any.
    void RemoveFrame(const OnScheduler& callback);
    // Due `time` seconds of game time from now. Does nothing when IsAddTimer(time, loop, callback):
    // the pending entry keeps its due time.
    void AddTimer(float time, bool loop, OnScheduler callback);
    // True when a timer entry has an equal callback, exactly this period and this loop flag.
    bool IsAddTimer(float time, bool loop, const OnScheduler& callback) const;
    // Removes the first timer entry with an equal callback, whatever its period and loop flag.
    // An empty callback does nothing.
    void RemoveTimer(const OnScheduler& callback);
    // Runs `callback` on every tick; never deduplicated.
    void AddUpdator(OnScheduler callback);
    // Removes the first equal updator; true if one was removed.
    bool RemoveUpdator(const OnScheduler& callback);

    // One tick: frame pass, timer pass, updator pass.
    void Update();

    // The game clock of the active scene by default (0 without one); tests inject their own.
    // An empty source restores the default.
    void SetTimeSource(TimeSource source);

    uint32_t CurFrame() const { return _curFrame; }
    size_t FrameCount() const { return _frameDelegates.size(); }
    size_t TimerCount() const { return _timeSchedulers.size(); }
    size_t UpdatorCount() const { return _updateScheduler.size(); }

private:
    // Position of a pass over one list, kept so that removals during a callback can shift it.
    struct Cursor {
        bool active = false;
        size_t index = 0;           // the entry being fired
        bool firedRemoved = false;  // its callback removed it
    };
    template <class Entry>
    void EraseAt(std::vector<Entry>& list, Cursor& cursor, size_t index);
    template <class Entry, class IsDue, class Advance>
    void Pass(std::vector<Entry>& list, Cursor& cursor, IsDue isDue, Advance advance);
    double Now() const;

    std::vector<FrameScheduler> _frameDelegates;
    std::vector<TimeScheduler> _timeSchedulers;
    std::vector<OnScheduler> _updateScheduler;
    uint32_t _curFrame = 0;
    uint64_t _callbacksRun = 0;  // callbacks that ran, in every pass: what may have moved the time
    uint32_t _curAllotID = 0;
    Cursor _frameCursor;
    Cursor _timeCursor;
    Cursor _updateCursor;
    TimeSource _timeSource;
};
