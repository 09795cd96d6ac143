#pragma once
// The fault boundary: every component hook, sequence step and button operation is called through
// here. An exception (an empty Ref, an index outside a scene array, a bad stored value) becomes
// one error line "<class> on <object>: <hook>: <what>" and the game goes on.

#include <exception>
#include <string_view>

namespace platform {

class Component;

/// Logs a fault caught while running `hook` of `component` (which may be null when the target of a
/// button is already gone; `className` then names what was expected).
void reportFault(const Component* component, std::string_view className, std::string_view hook,
                 std::exception_ptr error);

/// Logs a fault caught while running `hook` for something that is no component (a service's
/// event): "<source>: <hook>: <what>".
void reportFault(std::string_view source, std::string_view hook, std::exception_ptr error);

/// Runs `f`; a thrown exception is logged against `component` and `hook`. True when no fault.
template <class F>
bool guarded(const Component* component, std::string_view hook, F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        reportFault(component, {}, hook, std::current_exception());
        return false;
    }
}

/// Runs `f` for `source` (a service); a thrown exception is logged. True when no fault.
template <class F>
bool guarded(std::string_view source, std::string_view hook, F&& f) {
    try {
        f();
        return true;
    } catch (...) {
        reportFault(source, hook, std::current_exception());
        return false;
    }
}

}  // namespace platform
