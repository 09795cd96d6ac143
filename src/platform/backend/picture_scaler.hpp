#pragma once
// Scales the 3D pass's picture up to the window when it was drawn at fewer pixels (the render
// scale): one full-screen pass that reads the picture with filtering. Needs a current GL context
// for its whole life.

#include <glm/glm.hpp>

#include "platform/backend/screen_triangle.hpp"

namespace platform::backend {

class PictureScaler {
  public:
    /// Compiles the pass; throws std::runtime_error when the driver refuses it.
    explicit PictureScaler(bool openGlEs);
    ~PictureScaler();
    PictureScaler(const PictureScaler&) = delete;
    PictureScaler& operator=(const PictureScaler&) = delete;

    /// Draws `texture` (with linear filtering) over the bound framebuffer's whole viewport.
    void draw(unsigned texture) const;

  private:
    unsigned program_ = 0;
    ScreenTriangle screen_;
};

}  // namespace platform::backend
