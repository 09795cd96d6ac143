#pragma once
// `--sound-file`: what a headless run would have played, mixed by OpenAL on its loopback device
// frame by frame and written as a WAV file (32-bit float, stereo, 44.1 kHz) when the run stops,
// so a ride's sound can be looked at (levels, spectra) on a machine nobody can listen to.

#include <filesystem>
#include <memory>
#include <vector>

#include "platform/core/engine.hpp"

namespace platform::backend {
class OpenAlDevice;
}

namespace game {

class SoundCapture {
  public:
    /// Gives the engine a loopback device with every sound of the game made; null (logged) when
    /// this OpenAL has no loopback device.
    static std::unique_ptr<SoundCapture> start(platform::Engine& engine,
                                               std::filesystem::path file);
    /// Mixes the sound of the frame that just ran (its unscaled length).
    void afterFrame(double seconds);
    /// Writes the file; false (logged) when it cannot be written.
    bool write() const;

  private:
    SoundCapture(platform::backend::OpenAlDevice& device, std::filesystem::path file);

    platform::backend::OpenAlDevice& device_;
    std::filesystem::path file_;
    std::vector<float> mix_;  // interleaved left, right
    double owed_ = 0.0;       // frames of mix due but not yet whole
};

}  // namespace game
