#pragma once
// A widget event (a button's click, press or release): a list of bound operations, each called
// through the fault boundary so a fault in one costs one logged error and the rest still run.

#include <functional>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/fault_boundary.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/type_name.hpp"

namespace platform {

class UiEvent {
  public:
    /// Binds `operation` of the component `target` (for example &FreeModeGameManager::restart).
    /// `name` is the operation's name for log lines.
    template <class T>
    void add(Ref<T> target, std::string name, void (T::*operation)()) {
        bindings_.push_back({std::move(name),
                             [target, operation]() -> Component* {
                                 T& t = target.require();
                                 (t.*operation)();
                                 return &t;
                             },
                             &typeName<T>(), target.handle()});
    }
    /// Binds `operation` of whichever component `target()` names when the event fires (the bike
    /// being ridden, say), so the binding follows it; an empty Ref then is a logged fault.
    template <class T>
    void add(std::type_identity_t<std::function<Ref<T>()>> target, std::string name,
             void (T::*operation)()) {
        bindings_.push_back({std::move(name),
                             [target = std::move(target), operation]() -> Component* {
                                 T& t = target().require();
                                 (t.*operation)();
                                 return &t;
                             },
                             &typeName<T>(),
                             {}});
    }
    /// Binds a free function (engine widgets, tests).
    void add(std::string name, std::function<void()> fn);

    void invoke() const;
    std::size_t size() const { return bindings_.size(); }
    void clear() { bindings_.clear(); }
    /// Names of the bound operations, in order.
    std::vector<std::string> names() const;

  private:
    struct Binding {
        std::string name;
        std::function<Component*()> call;
        const std::string* className = nullptr;
        Handle target;
    };
    std::vector<Binding> bindings_;
};

}  // namespace platform
