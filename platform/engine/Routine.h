#pragma once
// Timed routines: C++20 coroutines that wait in scene time, real time, frames or on a
// condition. The runtime owns every started routine and stops it with its component.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

class Runtime;

enum class WaitKind { None, SceneTime, RealTime, NextFrame, Until, Child };

struct RoutineState;

class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double seconds = 0;
        std::function<bool()> until;
        std::shared_ptr<RoutineState> child;
        RoutineState* state = nullptr;  // set by the runtime before the first resume

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    Handle release() { return std::exchange(handle_, {}); }

    // Awaiting a routine starts it and resumes the caller once it has finished.
    struct Awaiter {
        Routine& routine;
        bool await_ready() const noexcept { return !routine.valid(); }
        bool await_suspend(std::coroutine_handle<promise_type> caller);
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() & { return Awaiter{*this}; }
    Awaiter operator co_await() && { return Awaiter{*this}; }

private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// What a started routine looks like to the runtime and to its owner.
struct RoutineState : std::enable_shared_from_this<RoutineState> {
    Routine::Handle handle;
    std::weak_ptr<RoutineState> parent;  // a routine waiting for this one to finish
    Runtime* runtime = nullptr;
    const class Component* owner = nullptr;
    std::uint64_t sequence = 0;
    long long suspendedFrame = -1;
    double dueScene = 0;
    double dueReal = 0;
    bool finished = false;
    bool stopped = false;
    ~RoutineState() {
        if (handle) handle.destroy();
    }
};

// Handle to a started routine; lets its owner stop it or ask whether it is still running.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool running() const {
        auto s = state_.lock();
        return s && !s->finished && !s->stopped;
    }
    std::weak_ptr<RoutineState> state() const { return state_; }

private:
    std::weak_ptr<RoutineState> state_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds = 0;
    std::function<bool()> until;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume() const noexcept {}
};

// Scene time: stops while the time scale is 0. A wait of 0 resumes on the next frame.
inline WaitAwaiter wait(double seconds) { return {WaitKind::SceneTime, seconds, {}}; }
// Real time: goes on while the game is paused.
inline WaitAwaiter waitRealtime(double seconds) { return {WaitKind::RealTime, seconds, {}}; }
inline WaitAwaiter nextFrame() { return {WaitKind::NextFrame, 0, {}}; }
inline WaitAwaiter until(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }

}  // namespace engine
