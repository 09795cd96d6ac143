/*
 * Plays a level's proof script into the input devices while a demo ride runs. Both play and
 * nextEventTime go through follow first, which notices by itself that a ride has begun or ended.
 * Script times count from the ride's clock start, so they are shifted on the way in and out.
 */
#include "app/demo_input.hpp"

#include "platform/backend/device_input.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "riding/demo_ride.hpp"

namespace game {

void DemoInput::begin() {
    // Noted before loading, so a proof that fails to load is not tried again on every call.
    seen_ = DemoRide::begun();
    const int level = DemoRide::beganLevel();
    try {
        script_ = InputScript::load(DemoRide::proofOf(level));
        playing_ = true;
    } catch (const InputScriptError& e) {
        // A level without a proof still opens; the bike just stands at its start.
        platform::log::error("Riding", "Demo ride of level {} has no proof to play: {}", level,
                             e.what());
        script_ = InputScript{};
        playing_ = false;
    }
}

void DemoInput::stop(platform::backend::DeviceInput& devices) {
    // Without these releases, a key the script still held would stay down after the ride.
    for (const std::string& key : held_) devices.key(key, false);
    held_.clear();
    playing_ = false;
}

bool DemoInput::follow(platform::backend::DeviceInput& devices) {
    if (DemoRide::begun() != seen_) {
        // The old ride's keys go up before the new script replaces it.
        if (playing_) stop(devices);
        begin();
    }
    if (playing_ && !DemoRide::riding()) stop(devices);
    return playing_;
}

std::optional<double> DemoInput::nextEventTime(platform::backend::DeviceInput& devices) {
    if (!follow(devices)) return std::nullopt;
    const std::optional<double> next = script_.nextEventTime();
    if (!next) return std::nullopt;
    // An event at 2.5 with the clock started at 7 is due at 9.5.
    return *next + DemoRide::clockStart();
}

void DemoInput::play(platform::Engine& engine, platform::backend::DeviceInput& devices,
                     double now) {
    if (!follow(devices)) return;
    const std::size_t before = script_.played();
    script_.playDue(engine, devices, now - DemoRide::clockStart());
    for (std::size_t i = before; i < script_.played(); ++i) {
        const InputEvent& e = script_.events()[i];
        if (e.kind == InputEvent::Kind::KeyDown) held_.insert(e.name);
        if (e.kind == InputEvent::Kind::KeyUp) held_.erase(e.name);
    }
}

}  // namespace game
