#pragma once
// Smooths the stair steps along the edges of a picture drawn with one sample a pixel, in one
// full-screen pass: where the brightness of a pixel's corners says an edge runs through it, a
// pair of taps along the edge is blended. On a software rasteriser multisampling costs several
// times the whole rest of the frame; this costs about a tenth of it and looks the same to a
// player at a riding game's distances. Needs a current GL context for its whole life.

#include <glm/glm.hpp>

#include "platform/backend/screen_triangle.hpp"

namespace platform::backend {

class EdgeSmoothing {
  public:
    /// Compiles the pass; throws std::runtime_error when the driver refuses it.
    explicit EdgeSmoothing(bool openGlEs);
    ~EdgeSmoothing();
    EdgeSmoothing(const EdgeSmoothing&) = delete;
    EdgeSmoothing& operator=(const EdgeSmoothing&) = delete;

    /// Draws `texture` (a picture of `size` with linear filtering) smoothed over the bound
    /// framebuffer's viewport, which must be the same size; `sharpen` for a picture about to be
    /// scaled up, which the scaling softens.
    void draw(unsigned texture, glm::ivec2 size, bool sharpen) const;

  private:
    unsigned program_ = 0;
    ScreenTriangle screen_;
    int texel_ = -1, sharpen_ = -1;
};

}  // namespace platform::backend
