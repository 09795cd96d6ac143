#pragma once
// Timed sequences: C++20 coroutines that run across frames.
//
//   Sequence CountDown() {
//       three->setActive(true);
//       co_await wait(2.0);      // game time: a time scale of 0 freezes it
//       co_await nextFrame();    // the next frame's sequence pass
//       co_await endOfFrame();   // after this frame has been drawn
//       co_await until(load);    // an asynchronous scene load is done
//   }
//
// A component starts a sequence on itself (Component::startSequence); the first step runs at
// once. The sequence belongs to that component: it stops when the component is destroyed or its
// object deactivated. A stop requested from inside a step lets that step finish first.

#include <cstdint>
#include <exception>
#include <memory>
#include "platform/core/coroutine.hpp"

namespace platform {

class AsyncOperation;

class Sequence {
  public:
    enum class Wait { None, Seconds, NextFrame, EndOfFrame, Operation };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0.0;       // game time, for Wait::Seconds
        std::uint64_t frame = 0;  // frame in which it suspended
        std::shared_ptr<AsyncOperation> operation;
        std::exception_ptr error;

        Sequence get_return_object() {
            return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this));
        }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Coroutine = coro::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Coroutine co) : co_(co) {}
    Sequence(Sequence&& other) noexcept : co_(other.co_) { other.co_ = nullptr; }
    Sequence& operator=(Sequence&& other) noexcept;
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence();

    /// Hands the coroutine over to the scheduler.
    Coroutine release() {
        Coroutine co = co_;
        co_ = nullptr;
        return co;
    }

  private:
    Coroutine co_ = nullptr;
};

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Coroutine co) const;
    void await_resume() const noexcept {}
};

struct WaitNextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Coroutine co) const;
    void await_resume() const noexcept {}
};

struct WaitEndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Coroutine co) const;
    void await_resume() const noexcept {}
};

struct WaitOperation {
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept;
    void await_suspend(Sequence::Coroutine co) const;
    void await_resume() const noexcept {}
};

/// Suspends for `seconds` of game time (at least until the next frame).
inline WaitSeconds wait(double seconds) {
    return {seconds};
}
/// Suspends until the next frame's sequence pass.
inline WaitNextFrame nextFrame() {
    return {};
}
/// Suspends until this frame has been drawn.
inline WaitEndOfFrame endOfFrame() {
    return {};
}
/// Suspends until the scene load is done.
inline WaitOperation until(std::shared_ptr<AsyncOperation> operation) {
    return {std::move(operation)};
}

}  // namespace platform
