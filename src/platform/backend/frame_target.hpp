#pragma once
// Where the 3D pass draws: a framebuffer of the window's size, copied into the window's own when
// the pass is done (the widgets then go on top, unsmoothed: text stays sharp). Multisampled, it is
// resolved there; with one sample a pixel its picture can instead be drawn through the edge
// smoothing pass, which costs a software rasteriser far less. Falls back to fewer samples, then
// to one, when the GL offers fewer. Needs a current GL context.

#include <glm/glm.hpp>

#include <memory>

namespace platform::backend {

class EdgeSmoothing;

class FrameTarget {
  public:
    /// `samples` per pixel wanted (1: plain); `smoothing`, when given, smooths the edges of a
    /// picture of one sample a pixel on its way to the window (the target keeps it).
    FrameTarget(int samples, std::unique_ptr<EdgeSmoothing> smoothing);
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

    /// The colour as a texture the smoothing pass reads, or a renderbuffer.
    void makeColor(glm::ivec2 size, int samples);

    int wanted_;
    std::unique_ptr<EdgeSmoothing> smoothing_;
    int samples_ = 0;
    glm::ivec2 size_{0};
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    unsigned colorTexture_ = 0;  // instead of color_ when the picture goes through smoothing_
    bool failed_ = false;
};

}  // namespace platform::backend
