#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <new>
#include <utility>

#include "engine/core/BlockPool.h"
#include "engine/core/Coroutine.h"

namespace engine {

class Engine;

/// A timed routine: a C++20 coroutine of steps and waits, started on a component with
/// Component::StartRoutine. It is created suspended; the scheduler owns it once started.
///
///     Routine Blink() { Hide(); co_await Wait(0.1f); Show(); }
class Routine {
public:
    struct promise_type {
        /// Coroutine frames come through here, counted, and are recycled: routines start
        /// all through a race, and a frame of a size seen before never reaches malloc.
        static void* operator new(std::size_t size) {
            framesMade.fetch_add(1, std::memory_order_relaxed);
            return BlockPool::Allocate(size);
        }
        static void operator delete(void* frame) noexcept { BlockPool::Free(frame); }
        static inline std::atomic<uint64_t> framesMade{0};

        Engine* engine = nullptr;
        double resumeAt = 0.0;       // game time at which a timed wait is over
        long long suspendFrame = 0;  // frame in which the routine last suspended
        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& o) noexcept : _handle(std::exchange(o._handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(o._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    /// Coroutine frames made so far by every routine of the program (all threads).
    static uint64_t FramesMade() { return promise_type::framesMade.load(std::memory_order_relaxed); }

    /// Hands the coroutine over to the scheduler.
    Handle Release() { return std::exchange(_handle, {}); }
    bool Valid() const { return static_cast<bool>(_handle); }

private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

/// Awaitable: resume in the first frame whose game time is at least now + seconds
/// (scaled time, 1e-6 s tolerance), and never in the frame of the wait itself.
struct WaitSeconds {
    float seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
/// Awaitable: resume in the next frame.
struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline WaitSeconds Wait(float seconds) {
    return WaitSeconds{seconds};
}
inline WaitFrame NextFrame() {
    return WaitFrame{};
}

}  // namespace engine
