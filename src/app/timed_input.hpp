#pragma once
// TimedInput: the frame's input of a run, in the window or headless. The window's events (with a
// desktop), an input file's and a demo ride's each carry their own moment, and go into the
// devices as the frame's walk reaches it (platform::FrameInput, Engine::frame): a key pressed at
// 2.5 s acts from the fixed step that ends at 2.5 s or just after, whether the frames are 1/60 s
// long or 80 ms. Each event is followed by the devices' publish, so a fixed step reads the
// pointers, pad and tilt as they stand; the frame's touches close once its events are in.
//
// It sets itself as the engine's frame input for as long as it lives.

#include <optional>

#include "platform/core/frame_devices.hpp"

namespace platform {
class Engine;
}
namespace platform::backend {
class DeviceInput;
class Desktop;
}  // namespace platform::backend

namespace game {

class InputScript;
class DemoInput;

class TimedInput final : public platform::FrameInput {
  public:
    /// The sources it plays: any of `desktop`, `script` and `demo` may be null.
    TimedInput(platform::Engine& engine, platform::backend::DeviceInput& devices,
               platform::backend::Desktop* desktop, InputScript* script, DemoInput* demo);
    ~TimedInput() override;
    TimedInput(const TimedInput&) = delete;
    TimedInput& operator=(const TimedInput&) = delete;

    void beginFrame(double start, double end) override;
    std::optional<double> nextEventTime() override;
    void playUntil(double now) override;
    void endFrame() override;

  private:
    platform::Engine& engine_;
    platform::backend::DeviceInput& devices_;
    platform::backend::Desktop* desktop_;
    InputScript* script_;
    DemoInput* demo_;
};

}  // namespace game
