#pragma once
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// Something that finishes later, such as an asynchronous resource load.
class AsyncOperation {
public:
    virtual ~AsyncOperation() = default;
    virtual bool IsDone() const = 0;
};

// Waits, for use with co_await inside a Routine.
struct WaitForSeconds {
    float seconds;  // of game time
};
struct WaitFrames {
    int frames;  // 1 = resume on the next frame
};
struct WaitUntil {
    std::function<bool()> condition;
};

// A cooperative routine: a C++20 coroutine run by the scene for a Behaviour. It runs synchronously
// until its first co_await, then is resumed once per frame (after the frame hooks) when its wait is
// over. It stops when its behaviour's object is deactivated or destroyed.
//
//   Routine Blink() { co_await WaitForSeconds{0.5f}; ...; co_await WaitFrames{1}; }
class Routine {
public:
    struct promise_type {
        enum class EWait { None, Seconds, Frames, Until };
        EWait wait = EWait::None;
        double untilTime = 0.0;
        uint64_t untilFrame = 0;
        std::function<bool()> condition;
        std::exception_ptr error;
        // Set by the scene before each resume so that awaits can compute due times.
        double nowTime = 0.0;
        uint64_t nowFrame = 0;

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }

        std::suspend_always await_transform(WaitForSeconds w) {
            wait = EWait::Seconds;
            untilTime = nowTime + w.seconds;
            return {};
        }
        std::suspend_always await_transform(WaitFrames w) {
            wait = EWait::Frames;
            untilFrame = nowFrame + static_cast<uint64_t>(w.frames < 1 ? 1 : w.frames);
            return {};
        }
        std::suspend_always await_transform(WaitUntil w) {
            wait = EWait::Until;
            condition = std::move(w.condition);
            return {};
        }
        std::suspend_always await_transform(std::shared_ptr<AsyncOperation> op) {
            wait = EWait::Until;
            condition = [op] { return !op || op->IsDone(); };
            return {};
        }
        template <class Op>
        std::suspend_always await_transform(std::shared_ptr<Op> op) {
            return await_transform(std::static_pointer_cast<AsyncOperation>(std::move(op)));
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : _h(h) {}
    Routine(Routine&& o) noexcept : _h(std::exchange(o._h, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_h) _h.destroy();
            _h = std::exchange(o._h, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_h) _h.destroy();
    }

    Handle Release() { return std::exchange(_h, {}); }

private:
    Handle _h;
};

}  // namespace engine
