#pragma once
// Where the 3D pass draws: a multisampled framebuffer of the window's size, resolved into the
// window's own when the pass is done (the widgets then go on top, unsampled: text stays sharp).
// Falls back to fewer samples, then to one, when the GL offers fewer. Needs a current GL context.

#include <glm/glm.hpp>

namespace platform::backend {

class FrameTarget {
  public:
    /// `samples` per pixel wanted (1: plain).
    explicit FrameTarget(int samples) : wanted_(samples) {}
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// Binds the framebuffer to draw into, made anew when `size` changed; false (logged) when
    /// none could be made, and the window's own framebuffer is bound instead.
    bool bind(glm::ivec2 size);
    /// Copies the picture into the window's framebuffer, which stays bound.
    void resolve();
    int samples() const { return samples_; }

  private:
    void release();
    bool make(glm::ivec2 size, int samples);

    int wanted_;
    int samples_ = 0;
    glm::ivec2 size_{0};
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    bool failed_ = false;
};

}  // namespace platform::backend
