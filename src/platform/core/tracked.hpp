#pragma once
// Tracked<T>: a plain field that counts its writes. It reads like its value and is assigned like
// one; every assignment (or in-place edit through edit()) adds one to a process-wide count.
//
// It is for settings that an engine system copies into its own structures and would otherwise
// have to re-read every step to notice edits: a collider's shape and trigger flag, an object's
// layer. The physics world compares the count with the one it last saw and looks at its copies
// again only when it moved, so a level of ten thousand static pieces costs nothing per step while
// nobody edits them. The count is coarse on purpose (one edit anywhere means "look again"):
// such edits are rare once a scene runs, and a copy of a value is not an edit.

#include <cstdint>
#include <type_traits>
#include <utility>

namespace platform {

namespace tracked_detail {
inline std::uint64_t edits = 0;  // the engine and its game code run on one thread
}

/// Writes to any Tracked value so far, in this process.
inline std::uint64_t trackedEdits() {
    return tracked_detail::edits;
}

template <class T>
class Tracked {
  public:
    Tracked() = default;
    Tracked(T value) : value_(std::move(value)) {}
    Tracked(const Tracked&) = default;
    Tracked& operator=(const Tracked& other) { return *this = other.value_; }
    Tracked& operator=(T value) {
        value_ = std::move(value);
        ++tracked_detail::edits;
        return *this;
    }

    operator const T&() const { return value_; }
    const T& get() const { return value_; }
    /// The value for an edit in place (adding points to a hull); counted as an edit.
    T& edit() {
        ++tracked_detail::edits;
        return value_;
    }

    friend bool operator==(const Tracked& a, const T& b) { return a.value_ == b; }
    /// Whatever the value converts to (a text's view, say).
    template <class U, class = std::enable_if_t<std::is_convertible_v<const T&, U>>>
    operator U() const {
        return value_;
    }

  private:
    T value_{};
};

}  // namespace platform
