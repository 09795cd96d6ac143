#pragma once
// Service events wait here until the start of the next frame, so that the game only ever hears
// from the outside services on its own frame loop, between frames. Each event is delivered
// through the fault boundary like any hook: a listener that throws costs one logged error.
// It belongs to the frame loop, not to a thread: posting and delivering both happen on the one
// thread the game runs on, so nothing here locks.

#include <functional>
#include <string>
#include <vector>

#include "platform/core/fault_boundary.hpp"

namespace platform {

class ServiceEventQueue {
  public:
    /// `from` names the service in the error line of a listener that throws.
    void post(std::function<void()> event, std::string from = "service") {
        waiting_.push_back({std::move(event), std::move(from)});
    }
    /// Frame step 1. Events posted while delivering wait for the next frame.
    void deliver() {
        auto now = std::move(waiting_);
        waiting_.clear();
        for (auto& e : now) guarded(e.from, "service event", e.run);
    }
    std::size_t waiting() const { return waiting_.size(); }

  private:
    struct Event {
        std::function<void()> run;
        std::string from;
    };
    std::vector<Event> waiting_;
};

}  // namespace platform
