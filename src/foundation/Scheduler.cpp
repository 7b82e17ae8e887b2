/*
 * Runs callbacks by frame count, by time and on every update, in that order within Update. Each
 * list has a cursor that lets callbacks add or remove entries while the list is being walked: Pass
 * drives the frame and timer lists, and EraseAt repairs the cursor after a removal. Since frame
 * entries run first, a timer they add is already seen by the timer pass of the same update.
 */
#include "foundation/Scheduler.h"

#include "platform/scene/Scene.h"

Scheduler& Scheduler::Instance() {
    static Scheduler instance;
    return instance;
}

namespace {
// Deadlines that fall on a frame boundary are due in that frame, whatever the rounding of the sums.
constexpr double kTimeEpsilon = 1e-9;
}  // namespace

Scheduler::Scheduler() = default;

void Scheduler::SetTimeSource(TimeSource source) { _timeSource = std::move(source); }

double Scheduler::Now() const {
    if (_timeSource) return _timeSource();
    engine::Scene* scene = engine::Scene::Active();
    return scene ? scene->Clock().TimeExact() : 0.0;
}

// Removing an entry before the cursor shifts the rest down, so the cursor follows: at index 3,
// erasing index 1 moves it to 2, still on the same entry. Erasing the running entry raises
// firedRemoved instead, and a later one needs no adjustment.
template <class Entry>
void Scheduler::EraseAt(std::vector<Entry>& list, Cursor& cursor, size_t index) {
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    if (!cursor.active) return;
    if (index < cursor.index)
        --cursor.index;
    else if (index == cursor.index)
        cursor.firedRemoved = true;
}

template <class Entry, class IsDue, class Advance>
void Scheduler::Pass(std::vector<Entry>& list, Cursor& cursor, IsDue isDue, Advance advance) {
    // The destructor resets the cursor even when a callback throws; otherwise later removals would
    // adjust a stale position.
    struct Reset {
        Cursor& c;
        ~Reset() { c = Cursor{}; }
    } reset{cursor};
    cursor.active = true;
    cursor.index = 0;
    // The size is read again each round, so entries appended by a callback are reached in this
    // same pass and run if already due.
    while (cursor.index < list.size()) {
        if (!isDue(list[cursor.index])) {
            ++cursor.index;
            continue;
        }
        cursor.firedRemoved = false;
        // A copy: the callback may grow the list and move its storage.
        OnScheduler callback = list[cursor.index].Callback;
        ++_callbacksRun;
        callback();
        if (cursor.firedRemoved) continue;  // the next entry already stands at the cursor
        Entry& fired = list[cursor.index];
        if (fired.IsLoop) {
            // The interval is added to the old deadline, not to the current time, so lateness does
            // not build up. A 0.5 s timer due at 1.0 but run at 1.7 moves to 1.5 and fires again
            // in the next update, once per pass until it catches up.
            advance(fired);
            ++cursor.index;
        } else {
            EraseAt(list, cursor, cursor.index);
            cursor.firedRemoved = false;
        }
    }
}

void Scheduler::AddFrame(uint32_t frame, bool loop, OnScheduler callback) {
    ++_curAllotID;
    // Update raises _curFrame before checking, so a delay of 1 added at frame 10 is due at 11, in
    // the next update.
    _frameDelegates.push_back({_curAllotID, frame, _curFrame + frame, loop, std::move(callback)});
}

void Scheduler::RemoveFrame(const OnScheduler& callback) {
    for (size_t i = 0; i < _frameDelegates.size(); ++i)
        if (_frameDelegates[i].Callback == callback) {
            EraseAt(_frameDelegates, _frameCursor, i);
            return;
        }
}

void Scheduler::AddTimer(float time, bool loop, OnScheduler callback) {
    // An identical pending timer keeps its earlier deadline. A one-shot stays listed while its
    // callback runs, so re-adding it from there with the same values is ignored unless it is
    // removed first.
    if (IsAddTimer(time, loop, callback)) return;
    ++_curAllotID;
    _timeSchedulers.push_back({_curAllotID, Now() + time, time, loop, std::move(callback)});
}

bool Scheduler::IsAddTimer(float time, bool loop, const OnScheduler& callback) const {
    for (const auto& e : _timeSchedulers)
        if (e.Callback == callback && e.Time == time && e.IsLoop == loop) return true;
    return false;
}

// Removes the first match only; timers with the same callback but another time or loop flag need
// further calls.
void Scheduler::RemoveTimer(const OnScheduler& callback) {
    if (!callback) return;
    for (size_t i = 0; i < _timeSchedulers.size(); ++i)
        if (_timeSchedulers[i].Callback == callback) {
            EraseAt(_timeSchedulers, _timeCursor, i);
            return;
        }
}

void Scheduler::AddUpdator(OnScheduler callback) { _updateScheduler.push_back(std::move(callback)); }

bool Scheduler::RemoveUpdator(const OnScheduler& callback) {
    for (size_t i = 0; i < _updateScheduler.size(); ++i)
        if (_updateScheduler[i] == callback) {
            EraseAt(_updateScheduler, _updateCursor, i);
            return true;
        }
    return false;
}

void Scheduler::Update() {
    ++_curFrame;
    Pass(
        _frameDelegates, _frameCursor, [this](const FrameScheduler& e) { return e.RealFrame <= _curFrame; },
        [](FrameScheduler& e) { e.RealFrame += e.Frame; });
    double now = Now();
    uint64_t readAfter = _callbacksRun;
    // The time is read again only after a callback has run, since a callback may change the clock
    // or the active scene; entries checked in between share one reading.
    auto timeDue = [this, &now, &readAfter](const TimeScheduler& e) {
        if (_callbacksRun != readAfter) {
            now = Now();
            readAfter = _callbacksRun;
        }
        return e.RealTime <= now + kTimeEpsilon;
    };
    Pass(_timeSchedulers, _timeCursor, timeDue, [](TimeScheduler& e) { e.RealTime += e.Time; });

    // Updators: every callback in list order; removals during the pass shift the cursor.
    struct Reset {
        Cursor& c;
        ~Reset() { c = Cursor{}; }
    } reset{_updateCursor};
    _updateCursor.active = true;
    while (_updateCursor.index < _updateScheduler.size()) {
        _updateCursor.firedRemoved = false;
        OnScheduler callback = _updateScheduler[_updateCursor.index];
        callback();
        // After a self-removal the next updator already stands at this index, so advancing would
        // skip it.
        if (!_updateCursor.firedRemoved) ++_updateCursor.index;
    }
}
