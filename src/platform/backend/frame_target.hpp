#pragma once
// Where the 3D pass draws: a framebuffer of its own, at the window's size or smaller (the render
// scale), copied into the window's own when the pass is done (the widgets then go on top at the
// window's size, unsmoothed: text stays sharp). Multisampled, it is resolved there; with one
// sample a pixel its picture can instead be drawn through the edge smoothing pass, which costs a
// software rasteriser far less. A picture smaller than the window is smoothed (and sharpened) at
// its own size, then scaled up with filtering. Falls back to fewer samples, then to one, when the
// GL offers fewer. Needs a current GL context.

#include <glm/glm.hpp>

namespace platform::backend {

class EdgeSmoothing;
class PictureScaler;

class FrameTarget {
  public:
    /// `samples` per pixel wanted (1: plain); `smoothing`, when given, smooths the edges of a
    /// picture of one sample a pixel on its way to the window; `scaler` scales a smaller
    /// picture up (the caller keeps both alive).
    FrameTarget(int samples, const EdgeSmoothing* smoothing, const PictureScaler& scaler);
    ~FrameTarget();
    FrameTarget(const FrameTarget&) = delete;
    FrameTarget& operator=(const FrameTarget&) = delete;

    /// Binds the framebuffer to draw into, `size` pixels, made anew when the size changed; false
    /// (logged) when none could be made, and the window's own framebuffer is bound instead.
    bool bind(glm::ivec2 size);
    /// Copies the picture into the window's framebuffer of `windowSize` pixels, scaled up when
    /// it is smaller, and leaves the window's framebuffer bound.
    void resolve(glm::ivec2 windowSize);
    int samples() const { return samples_; }

  private:
    void release();
    bool make(glm::ivec2 size, int samples);
    /// The colour as a texture the smoothing pass reads, or a renderbuffer.
    void makeColor(glm::ivec2 size, int samples);
    /// The framebuffer the smoothing pass draws into when the picture is then scaled up.
    bool makeSmoothed(glm::ivec2 size);
    /// `texture` scaled up over the window's framebuffer, which stays bound.
    void toWindow(unsigned texture, glm::ivec2 windowSize) const;

    int wanted_;
    const EdgeSmoothing* smoothing_;
    const PictureScaler& scaler_;
    int samples_ = 0;
    glm::ivec2 size_{0};
    unsigned framebuffer_ = 0, color_ = 0, depth_ = 0;
    unsigned colorTexture_ = 0;  // instead of color_ with one sample a pixel
    unsigned smoothedFramebuffer_ = 0, smoothedTexture_ = 0;
    bool failed_ = false;
};

}  // namespace platform::backend
