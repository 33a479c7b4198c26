#pragma once
// Timed sequences: C++20 coroutines owned by a behaviour. The first step runs at once when
// started; after a wait the engine resumes the routine once per frame, after the per-frame steps.
// Waits count game time, so they stand still at time scale 0. A routine ends with its object,
// when that object is destroyed or hidden.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

class Routine {
public:
    struct promise_type {
        enum class Wait { none, frame, seconds };
        Wait wait = Wait::none;
        float wait_seconds = 0.0f;
        double wake_at = 0.0;       // game clock, filled in by the engine
        uint64_t wake_frame = 0;    // frame counter, filled in by the engine

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { reset(); }

    Handle handle() const { return handle_; }
    bool is_done() const { return !handle_ || handle_.done(); }
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    Handle handle_;
};

struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept {
        handle.promise().wait = Routine::promise_type::Wait::seconds;
        handle.promise().wait_seconds = seconds;
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle) const noexcept { handle.promise().wait = Routine::promise_type::Wait::frame; }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait_seconds(float seconds) { return {seconds}; }
inline WaitFrame wait_frame() { return {}; }
