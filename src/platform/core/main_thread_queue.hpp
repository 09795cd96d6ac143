#pragma once
// Service events wait here until the start of the next frame, so that the game only ever hears
// from the outside services on its own frame loop, between frames.

#include <functional>
#include <vector>

namespace platform {

class MainThreadQueue {
  public:
    void post(std::function<void()> event) { waiting_.push_back(std::move(event)); }
    /// Frame step 1. Events posted while delivering wait for the next frame.
    void deliver() {
        auto now = std::move(waiting_);
        waiting_.clear();
        for (auto& e : now) e();
    }
    std::size_t waiting() const { return waiting_.size(); }

  private:
    std::vector<std::function<void()>> waiting_;
};

}  // namespace platform
