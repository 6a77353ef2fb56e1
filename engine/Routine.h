// Resumable routines as C++20 coroutines.
//
//   Routine Blink(...) { co_await WaitSeconds{0.5f}; ...; co_await OtherRoutine(); }
//   component->StartRoutine(Blink(...));
//
// A routine runs at once up to its first wait. The engine resumes it in the
// routine phase of a later frame (NextFrame, WaitSeconds, WaitUntil, an async
// operation) or at the end of the frame (EndOfFrame). Awaiting another routine
// runs that one to its end first. Routines belong to a component and stop when
// it is destroyed or its object is deactivated.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

#include "engine/AsyncOperation.h"

struct RoutineState;

class Routine {
  public:
    struct promise_type;
    using handle_type = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(handle_type h) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        promise_type() = default;
        Routine get_return_object() { return Routine(handle_type::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() noexcept;

        RoutineState* state = nullptr;
        handle_type parent;
    };

    struct ChildAwaiter {
        handle_type child;
        explicit ChildAwaiter(handle_type h) : child(h) {}
        ChildAwaiter(ChildAwaiter&& o) noexcept : child(std::exchange(o.child, {})) {}
        ~ChildAwaiter() {
            if (child) child.destroy();
        }
        bool await_ready() const noexcept { return !child; }
        std::coroutine_handle<> await_suspend(handle_type parent) noexcept;
        void await_resume() const noexcept {}
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    // Awaiting a routine runs it to its end inside the awaiting one.
    ChildAwaiter operator co_await() && { return ChildAwaiter(std::exchange(_handle, {})); }

    handle_type Release() { return std::exchange(_handle, {}); }

  private:
    explicit Routine(handle_type h) : _handle(h) {}
    handle_type _handle;
};

using RoutineId = uint64_t;

// Awaitables. Each is used as `co_await NextFrame{};` inside a Routine.
// Each has a user-provided constructor: g++ 12 destroys an aggregate
// temporary in a co_await expression twice.
struct NextFrame {
    NextFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) noexcept;
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    EndOfFrame() {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) noexcept;
    void await_resume() const noexcept {}
};

// Scaled game time, as delayed calls use.
struct WaitSeconds {
    explicit WaitSeconds(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) noexcept;
    void await_resume() const noexcept {}
};

// Unscaled time: keeps running while the time scale is 0.
struct WaitSecondsRealtime {
    explicit WaitSecondsRealtime(float s) : seconds(s) {}
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::handle_type h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
    bool await_ready() const { return false; }
    void await_suspend(Routine::handle_type h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitFor {
    explicit WaitFor(AsyncOperationPtr op) : operation(std::move(op)) {}
    AsyncOperationPtr operation;
    bool await_ready() const noexcept { return !operation || operation->isDone(); }
    void await_suspend(Routine::handle_type h) noexcept;
    void await_resume() const noexcept {}
};
