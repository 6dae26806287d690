#pragma once
// Routines: C++20 coroutines owned by a component and resumed by the engine once per frame
// (step 4 of the frame). Inside one:
//     co_await nextFrame();
//     co_await waitSeconds(2.0f);          // game seconds: frozen while the time scale is 0
//     co_await waitRealSeconds(1.0f);      // unscaled seconds
//     co_await waitUntil([&] { return request.done(); });
// A routine stops when its component's object is deactivated or destroyed, or on stop.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>

namespace sky {

struct RoutineWait {
    enum class Kind { Frame, Seconds, RealSeconds, Until } kind = Kind::Frame;
    float until = 0;                 // absolute game or unscaled time for the timed kinds
    std::function<bool()> condition; // Until
};

class Routine {
public:
    struct promise_type {
        RoutineWait wait;
        std::exception_ptr error;
        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) { destroy(); h_ = o.h_; o.h_ = {}; }
        return *this;
    }
    ~Routine() { destroy(); }

    bool done() const { return !h_ || h_.done(); }
    /// True when the routine's current wait is over (it is then resumed).
    bool ready() const;
    /// Runs the routine up to its next wait. Returns false once it has finished.
    bool resume();
    Handle handle() const { return h_; }

private:
    void destroy() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

struct RoutineAwaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) { h.promise().wait = std::move(wait); }
    void await_resume() const noexcept {}
};

RoutineAwaiter nextFrame();
RoutineAwaiter waitSeconds(float seconds);
RoutineAwaiter waitRealSeconds(float seconds);
RoutineAwaiter waitUntil(std::function<bool()> condition);

} // namespace sky
