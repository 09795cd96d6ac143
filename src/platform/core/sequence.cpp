/*
 * Ties co_await to the scheduler: each await_suspend only writes into the promise what the
 * sequence waits for, and the scheduler's passes read it there to decide when to resume. A
 * Sequence owns its coroutine frame until release() hands it over.
 */
#include "platform/core/sequence.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/scene_manager.hpp"

namespace platform {

Sequence& Sequence::operator=(Sequence&& other) noexcept {
    if (this != &other) {
        // Assigning over a live sequence must destroy its old frame, or it would leak.
        if (co_) co_.destroy();
        co_ = other.co_;
        other.co_ = nullptr;
    }
    return *this;
}

Sequence::~Sequence() {
    if (co_) co_.destroy();
}

namespace {
void mark(Sequence::Coroutine co, Sequence::Wait wait) {
    auto& p = co.promise();
    p.wait = wait;
    p.frame = engine().time().frameCount();
}
}  // namespace

void WaitSeconds::await_suspend(Sequence::Coroutine co) const {
    mark(co, Sequence::Wait::Seconds);
    co.promise().until = engine().time().time() + seconds;
}

void WaitNextFrame::await_suspend(Sequence::Coroutine co) const {
    mark(co, Sequence::Wait::NextFrame);
}

void WaitEndOfFrame::await_suspend(Sequence::Coroutine co) const {
    mark(co, Sequence::Wait::EndOfFrame);
}

// A null operation counts as done, so the coroutine goes straight on without suspending.
bool WaitOperation::await_ready() const noexcept {
    return !operation || operation->isDone();
}

void WaitOperation::await_suspend(Sequence::Coroutine co) const {
    mark(co, Sequence::Wait::Operation);
    co.promise().operation = operation;
}

}  // namespace platform
