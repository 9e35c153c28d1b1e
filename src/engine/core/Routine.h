#pragma once
/// Routines: behaviour spread over several frames, written as C++20 coroutines.
///
///   Routine Blink() {
///       for (int i = 0; i < 3; ++i) { Hide(); co_await Seconds(0.5f); Show(); co_await NextFrame(); }
///   }
///   StartRoutine(Blink());
///
/// A routine runs at once up to its first wait. Waits: Seconds (game time,
/// frozen while timeScale is 0), RealSeconds (real time), NextFrame, EndOfFrame,
/// Until(pred), While(pred), and another routine (`co_await Other();` runs it to
/// its end). A routine belongs to the component that started it and stops with
/// it (destroyed or deactivated object, StopRoutine, StopAllRoutines).
/// A stopped routine's frame is destroyed at its current wait: locals are
/// destroyed, nothing after the wait runs.
#if __has_include(<coroutine>)
#include <coroutine>
#else
// The web build's C++ library (Emscripten 3.1) has the coroutine support only under its
// Coroutines TS name (compiled with -fcoroutines-ts).
#include <experimental/coroutine>
#endif
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

/// The standard coroutine types, wherever this C++ library keeps them.
namespace coro {
#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::noop_coroutine;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::noop_coroutine;
using std::experimental::suspend_always;
#endif
}  // namespace coro

class RoutineScheduler;

/// Identifies a started routine; reads as not running once it ended or stopped.
struct RoutineHandle {
    uint32_t index = 0;
    uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
};

class Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        coro::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    struct promise_type {
        coro::coroutine_handle<> continuation;
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() const noexcept;
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    bool Valid() const { return bool(_handle); }
    bool Done() const { return !_handle || _handle.done(); }

    /// Awaiting a routine from another runs it at once, to its end.
    struct ChildAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        coro::coroutine_handle<> await_suspend(coro::coroutine_handle<> parent) noexcept;
        void await_resume() const noexcept {}
    };
    ChildAwaiter operator co_await() && noexcept { return {_handle}; }
    ChildAwaiter operator co_await() & noexcept { return {_handle}; }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle h) : _handle(h) {}
    void Reset() {
        if (_handle) _handle.destroy();
        _handle = {};
    }
    Handle _handle;
};

namespace detail {
enum class WaitKind : uint8_t { None, ScaledTime, RealTime, NextFrame, EndOfFrame, Predicate };
/// Records the wait of the routine being resumed and its innermost frame.
void SetWait(coro::coroutine_handle<> leaf, WaitKind kind, double value, std::function<bool()> pred = {});
}  // namespace detail

/// Waits `seconds` of game time (does not advance while timeScale is 0).
struct Seconds {
    float seconds;
    explicit Seconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
/// Waits `seconds` of real time, whatever timeScale is.
struct RealSeconds {
    float seconds;
    explicit RealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
/// Resumes in the next frame, after Update.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
/// Resumes at the end of this frame, after drawing.
struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h) const;
    void await_resume() const noexcept {}
};
/// Resumes in the first frame (after this one) in which `pred` returns true.
struct Until {
    std::function<bool()> pred;
    explicit Until(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h);
    void await_resume() const noexcept {}
};
/// Resumes in the first frame (after this one) in which `pred` returns false.
struct While {
    std::function<bool()> pred;
    explicit While(std::function<bool()> p) : pred(std::move(p)) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(coro::coroutine_handle<> h);
    void await_resume() const noexcept {}
};

}  // namespace engine
