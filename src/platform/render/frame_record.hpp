#pragma once
// Whether a frame has to be drawn at all. A FrameRecord holds, as plain bytes, everything the
// rasteriser is handed for a frame: the framebuffer size, the 3D pass's cameras, look and
// instances, and the widget and overlay draw lists. Two frames with equal records draw the same
// pixels, so a window that still shows the one can skip drawing the other. What the bytes cannot
// show (a texture or mesh uploaded anew under an old name, the window exposed or resized) marks
// the picture on screen stale instead.
//
// Records are compared byte for byte, not hashed: equal means equal. Values go in field by field,
// never as structs with padding, so the bytes depend only on what is drawn.

#include <cstddef>
#include <cstring>
#include <type_traits>
#include <utility>
#include <vector>

namespace platform {

class FrameRecord {
  public:
    void clear() { bytes_.clear(); }
    void add(const void* data, std::size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        bytes_.insert(bytes_.end(), p, p + size);
    }
    /// One value of a type without padding (a number, a glm vector or matrix).
    template <class T>
    void add(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(&value, sizeof value);
    }
    /// A count, then every element's bytes (elements without padding).
    template <class T>
    void addAll(const T* values, std::size_t count) {
        static_assert(std::is_trivially_copyable_v<T>);
        add(count);
        add(values, count * sizeof(T));
    }
    std::size_t size() const { return bytes_.size(); }
    bool operator==(const FrameRecord& other) const { return bytes_ == other.bytes_; }

  private:
    std::vector<unsigned char> bytes_;
};

/// Keeps the record of the picture on screen and tells whether a new frame differs from it.
class RedrawGate {
  public:
    /// The picture on screen no longer counts (exposed, resized, a GPU copy replaced): the next
    /// frame is drawn whatever its record says.
    void invalidate() { stale_ = true; }
    /// True when `frame` must be drawn; it is then taken as the picture on screen (and `frame`
    /// is left with some other record's bytes).
    bool needsDrawing(FrameRecord& frame) {
        if (!stale_ && frame == shown_) return false;
        std::swap(frame, shown_);
        stale_ = false;
        return true;
    }

  private:
    FrameRecord shown_;
    bool stale_ = true;  // nothing shown yet
};

}  // namespace platform
