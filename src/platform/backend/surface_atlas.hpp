#pragma once
// The surfaces' pictures on the GPU: one texture array with a layer per pictured surface
// (Surface value - 1), each made (surface_texture.hpp) and uploaded the first time something
// drawn needs it, so a scene pays only for the surfaces it shows. Also the sky's cloud field.
// Needs a current GL context for its whole life.

#include <array>

#include "platform/render/surface.hpp"

namespace platform::backend {

class SurfaceAtlas {
  public:
    SurfaceAtlas();
    ~SurfaceAtlas();
    SurfaceAtlas(const SurfaceAtlas&) = delete;
    SurfaceAtlas& operator=(const SurfaceAtlas&) = delete;

    /// Makes the picture of `surface` ready (nothing for Plain); true when it went up just now.
    bool need(Surface surface);
    /// Makes the cloud field ready; true when it went up just now.
    bool needClouds();
    /// Makes the smaller copies of the pictures uploaded since the last call (once a frame).
    void finishUploads();

    unsigned surfaces() const { return array_; }
    unsigned clouds() const { return clouds_; }

  private:
    unsigned array_ = 0, clouds_ = 0;
    bool cloudsReady_ = false;
    bool mipmapsStale_ = false;
    std::array<bool, 17> ready_{};
};

}  // namespace platform::backend
