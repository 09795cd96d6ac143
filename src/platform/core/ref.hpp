#pragma once
// Ref<T>: a weak reference to a game object or component. It reads as empty once its target is
// destroyed (or its scene unloaded); using an empty Ref throws MissingReferenceError, which the
// fault boundary turns into one logged error.

#include <cstddef>
#include <string>
#include <type_traits>
#include <typeinfo>

#include "platform/base/errors.hpp"
#include "platform/core/object.hpp"
#include "platform/core/type_name.hpp"

namespace platform {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    /// Explicit, so that a raw pointer never turns into a reference by accident.
    explicit Ref(T* target) : handle_(target ? target->handle() : Handle{}) {}
    Ref(T& target) : handle_(target.handle()) {}
    /// A Ref to a derived type converts to a Ref to its base.
    template <class U, class = std::enable_if_t<std::is_base_of_v<T, U> && !std::is_same_v<T, U>>>
    Ref(const Ref<U>& other) : handle_(other.handle()) {}

    /// The target, or nullptr when it is gone. Do not keep the pointer across frames.
    T* get() const {
        // A Ref<T> is only ever made from a T (refCast checks before it narrows), and a serial
        // is never reused, so while the serial resolves the object there is that T.
        return handle_.serial ? static_cast<T*>(resolveHandle(handle_)) : nullptr;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool empty() const { return get() == nullptr; }

    /// The target; throws MissingReferenceError when it is gone.
    T* operator->() const { return &require(); }
    T& operator*() const { return require(); }
    T& require() const {
        T* t = get();
        if (!t) throw MissingReferenceError("the " + typeName<T>() + " reference is empty");
        return *t;
    }

    Handle handle() const { return handle_; }
    void reset() { handle_ = {}; }
    bool operator==(const Ref& other) const { return handle_ == other.handle_; }

  private:
    Handle handle_;
};

/// A Ref<U> to the same object when it is a U, else an empty Ref.
template <class U, class T>
Ref<U> refCast(const Ref<T>& ref) {
    return Ref<U>(dynamic_cast<U*>(ref.get()));
}

}  // namespace platform
