#pragma once
// Runs the timed sequences of all components: the frame pass (step 5 of the frame) resumes
// sequences waiting on time, the next frame or a scene load; the end-of-frame pass (step 8)
// resumes those waiting for the end of the frame.

#include <memory>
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
    bool ready(const Entry& entry, bool endOfFrame) const;
    void step(Entry& entry);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    int passDepth_ = 0;
};

}  // namespace platform
