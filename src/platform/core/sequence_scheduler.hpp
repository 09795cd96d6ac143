#pragma once
// Runs the timed sequences of all components. A sequence waiting on game time resumes at the
// moment its time comes, as the frame's walk reaches it (between fixed steps: a wait ended by a
// physics step's event is timed in steps, however long the frame); the frame pass (step 5 of the
// frame) resumes those waiting on the next frame or a scene load; the end-of-frame pass (step 8)
// resumes those waiting for the end of the frame. A sequence never resumes in the frame it
// suspended in.

#include <memory>
#include <optional>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/sequence.hpp"

namespace platform {

class Component;

class SequenceScheduler {
  public:
    SequenceScheduler() = default;
    ~SequenceScheduler();
    SequenceScheduler(const SequenceScheduler&) = delete;
    SequenceScheduler& operator=(const SequenceScheduler&) = delete;

    /// Takes the sequence over for `owner` and runs its first step now.
    void start(Component& owner, Sequence sequence);
    /// Stops every sequence `owner` started. A step under way finishes first.
    void stopOwner(Handle owner);
    /// The earliest game time a sequence waits for, if one may resume in this frame.
    std::optional<double> nextDueTime() const;
    /// Resumes the sequences whose game time has come.
    void resumeDue();
    void resumeFramePass();
    void resumeEndOfFramePass();
    /// Number of sequences still running (tests).
    std::size_t running() const;
    /// Running sequences of one owner (tests).
    std::size_t runningFor(Handle owner) const;

  private:
    struct Entry {
        Handle owner;
        Sequence::Coroutine co;
        bool stopped = false;
        bool inStep = false;
    };
    enum class Pass { Due, Frame, EndOfFrame };
    bool ready(const Entry& entry, Pass pass) const;
    void resumePass(Pass pass);
    void step(Entry& entry);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    int passDepth_ = 0;
};

}  // namespace platform
