/*
 * Runs coroutines on behalf of components, one heap-allocated entry per sequence. start takes the
 * first step at once; later steps come from the three passes, each resuming the entries that ready
 * accepts. Stopping only marks an entry, and compact destroys the coroutine once passDepth_ is
 * back to zero, so neither a running step nor a loop over entries_ loses what it stands on.
 */
#include "platform/core/sequence_scheduler.hpp"

#include <algorithm>
#include <cassert>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/fault_boundary.hpp"
#include "platform/core/scene_manager.hpp"

namespace platform {

SequenceScheduler::~SequenceScheduler() {
    for (auto& e : entries_)
        if (e->co) e->co.destroy();
}

void SequenceScheduler::start(Component& owner, Sequence sequence) {
    Sequence::Coroutine co = sequence.release();
    if (!co) return;
    entries_.push_back(std::make_unique<Entry>(Entry{owner.handle(), co}));
    Entry* entry = entries_.back().get();
    ++passDepth_;  // the vector may grow during the step; the entry itself stays put
    step(*entry);
    --passDepth_;
    if (passDepth_ == 0) compact();
}

// May be called from inside a step of the same owner: the mark is set now, and the entry goes when
// the outermost pass or start ends.
void SequenceScheduler::stopOwner(Handle owner) {
    for (auto& e : entries_)
        if (e->owner == owner) e->stopped = true;
    if (passDepth_ == 0) compact();
}

bool SequenceScheduler::ready(const Entry& entry, Pass pass) const {
    const auto& p = entry.co.promise();
    const Time& time = engine().time();
    if (pass == Pass::EndOfFrame) return p.wait == Sequence::Wait::EndOfFrame;
    switch (p.wait) {
        case Sequence::Wait::Seconds:
            // The frame test makes even wait(0) last until the next frame. A wait of 2 begun at
            // time 10 needs time 12, and either the due or the frame pass may resume it.
            return time.frameCount() > p.frame && time.time() >= p.until;
        case Sequence::Wait::NextFrame:
            return pass == Pass::Frame && time.frameCount() > p.frame;
        case Sequence::Wait::Operation:
            return pass == Pass::Frame && (!p.operation || p.operation->isDone());
        default:
            return false;
    }
}

// The earliest timed wait that could resume in the current frame, or empty when there is none.
// Waits begun this frame are left out, since ready would refuse them.
std::optional<double> SequenceScheduler::nextDueTime() const {
    std::optional<double> due;
    const std::uint64_t frame = engine().time().frameCount();
    for (const auto& e : entries_) {
        const auto& p = e->co.promise();
        if (e->stopped || e->inStep || p.wait != Sequence::Wait::Seconds || p.frame >= frame)
            continue;
        if (!due || p.until < *due) due = p.until;
    }
    return due;
}

void SequenceScheduler::step(Entry& entry) {
    assert(!entry.inStep && "a sequence never resumes itself from inside its own step");
    auto* owner = dynamic_cast<Component*>(resolveHandle(entry.owner));
    if (!owner) {
        entry.stopped = true;
        return;
    }
    auto& p = entry.co.promise();
    // Cleared before resuming, because the next co_await records its own wait during the step. If
    // none is recorded, None keeps the entry from being resumed.
    p.wait = Sequence::Wait::None;
    p.operation.reset();
    entry.inStep = true;
    entry.co.resume();
    entry.inStep = false;
    // The promise stored the exception instead of letting it escape resume, so it is reported
    // here.
    if (p.error) {
        // A fault inside a step ends that sequence; its owner and the game go on.
        reportFault(owner, {}, "sequence", p.error);
        p.error = nullptr;
        entry.stopped = true;
    }
    if (entry.co.done()) entry.stopped = true;
}

void SequenceScheduler::resumeDue() {
    resumePass(Pass::Due);
}

void SequenceScheduler::resumeFramePass() {
    resumePass(Pass::Frame);
}

void SequenceScheduler::resumeEndOfFramePass() {
    resumePass(Pass::EndOfFrame);
}

void SequenceScheduler::resumePass(Pass pass) {
    ++passDepth_;
    // Sequences started during this pass have had their first step already; they wait for the
    // next pass.
    const std::size_t count = entries_.size();
    // Entries are only appended while passDepth_ is above zero, so indexes below count stay valid
    // even if the vector reallocates.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (!e.stopped && !e.inStep && ready(e, pass)) step(e);
    }
    --passDepth_;
    if (passDepth_ == 0) compact();
}

void SequenceScheduler::compact() {
    assert(passDepth_ == 0 && "entries go only between passes, never under a pass's feet");
    // A coroutine must not be destroyed while it is executing, hence the inStep test.
    auto done = [](const std::unique_ptr<Entry>& e) { return e->stopped && !e->inStep; };
    for (auto& e : entries_)
        if (done(e) && e->co) {
            e->co.destroy();
            e->co = nullptr;
        }
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), done), entries_.end());
}

std::size_t SequenceScheduler::running() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return !e->stopped; }));
}

std::size_t SequenceScheduler::runningFor(Handle owner) const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [&](auto& e) {
        return !e->stopped && e->owner == owner;
    }));
}

}  // namespace platform
