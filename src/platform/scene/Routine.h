#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

class RoutineScheduler;

// A routine: a C++20 coroutine owned by a component. It runs at once up to its first wait when
// started, then resumes in the frame: after the given seconds, on the next frame, or at the end
// of the frame. It stops when its object is destroyed or deactivated (not when only its
// component is disabled).
//
//   engine::Routine Door::Swing() { co_await engine::WaitSeconds{2}; open(); }
//   startRoutine(Swing());
class Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        int id = 0;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

enum class WaitKind { Seconds, NextFrame, EndOfFrame };

struct RoutineWait {
    WaitKind kind;
    double seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h);
    void await_resume() const noexcept {}
};

struct WaitSeconds : RoutineWait {
    explicit WaitSeconds(double s) : RoutineWait{WaitKind::Seconds, s} {}
};
struct NextFrame : RoutineWait {
    NextFrame() : RoutineWait{WaitKind::NextFrame, 0} {}
};
struct EndOfFrame : RoutineWait {
    EndOfFrame() : RoutineWait{WaitKind::EndOfFrame, 0} {}
};

} // namespace engine
