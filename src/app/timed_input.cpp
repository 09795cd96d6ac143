#include "app/timed_input.hpp"

#include <algorithm>

#include "app/demo_input.hpp"
#include "app/input_script.hpp"
#include "platform/backend/desktop.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/core/engine.hpp"

namespace game {

TimedInput::TimedInput(platform::Engine& engine, platform::backend::DeviceInput& devices,
                       platform::backend::Desktop* desktop, InputScript* script, DemoInput* demo)
    : engine_(engine), devices_(devices), desktop_(desktop), script_(script), demo_(demo) {
    engine_.setFrameInput(this);
}

TimedInput::~TimedInput() {
    if (engine_.frameInput() == this) engine_.setFrameInput(nullptr);
}

void TimedInput::beginFrame(double start, double end) {
    if (desktop_) desktop_->placeInput(start, end);
}

std::optional<double> TimedInput::nextEventTime() {
    std::optional<double> next;
    auto consider = [&](std::optional<double> t) {
        if (t && (!next || *t < *next)) next = t;
    };
    if (desktop_) consider(desktop_->nextInputTime());
    if (script_) consider(script_->nextEventTime());
    if (demo_) consider(demo_->nextEventTime(devices_));
    return next;
}

void TimedInput::playUntil(double now) {
    // Events of the sources at one moment go in this order: the window's, the file's, the
    // demo's.
    if (desktop_) desktop_->playInputUntil(now);
    if (script_) script_->playDue(engine_, devices_, now);
    if (demo_) demo_->play(engine_, devices_, now);
    devices_.publish();
}

void TimedInput::endFrame() {
    // Whatever is still waiting past the frame's end (nothing, as the frame's walk goes) goes in
    // with the next frame.
    if (script_) script_->endFrame();
    if (demo_) demo_->endFrame();
    devices_.finishPump();
}

}  // namespace game
