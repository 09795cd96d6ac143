#pragma once
// An event with one text argument, as the dialog binding raises with a dialog's tag: listeners
// subscribe and unsubscribe one at a time (by the token subscribing gave). Each listener runs
// through the fault boundary, so one that throws costs one logged error and the others (and what
// the caller does next) still run.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/fault_boundary.hpp"

namespace game {

class StringEvent {
  public:
    using Listener = std::function<void(const std::string&)>;
    using Token = int;

    explicit StringEvent(const char* name) : name_(name) {}

    Token subscribe(Listener listener) {
        listeners_.emplace_back(++lastToken_, std::move(listener));
        return lastToken_;
    }
    void unsubscribe(Token token) {
        std::erase_if(listeners_, [&](const auto& l) { return l.first == token; });
    }
    bool hasListeners() const { return !listeners_.empty(); }
    void clear() { listeners_.clear(); }

    void raise(const std::string& text) const {
        // A copy: a listener may unsubscribe itself (or another) while the event runs.
        const auto now = listeners_;
        for (const auto& entry : now) {
            const Listener& listener = entry.second;
            platform::guarded(name_, "listener", [&] { listener(text); });
        }
    }

  private:
    const char* name_;
    std::vector<std::pair<Token, Listener>> listeners_;
    Token lastToken_ = 0;
};

}  // namespace game
