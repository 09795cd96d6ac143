/*
 * Collects key presses as they arrive and hands them over once per frame. setKey gathers them in
 * pressedSinceLastFrame_ and beginFrame moves them to down_. A key pressed and released between
 * two frames therefore still gives an edge.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <utility>

namespace platform {

float Input::getAxisRaw(std::string_view axis) const {
    if (idle()) return 0.0f;
    float value = 0.0f;
    if (auto it = axes_.find(axis); it != axes_.end()) value = it->second;
    // The keyboard drives the two axes too, as on a gamepad's pad.
    auto keyAxis = [&](const char* neg1, const char* neg2, const char* pos1, const char* pos2) {
        float k = 0.0f;
        if (getKey(pos1) || getKey(pos2)) k += 1.0f;
        if (getKey(neg1) || getKey(neg2)) k -= 1.0f;
        return k;
    };
    if (axis == "Horizontal") value += keyAxis("left", "a", "right", "d");
    if (axis == "Vertical") value += keyAxis("down", "s", "up", "w");
    // Axis and keys add up: 0.6 from the axis plus 1 from "d" is 1.6, returned as 1.
    return std::clamp(value, -1.0f, 1.0f);
}

void Input::setKey(const std::string& key, bool held) {
    if (held) {
        // A repeat for a key already held is no new press.
        if (!held_.count(key)) pressedSinceLastFrame_.insert(key);
        held_.insert(key);
    } else {
        held_.erase(key);
    }
}

void Input::setJoystickButton(int button, bool held) {
    if (held)
        joystick_.insert(button);
    else
        joystick_.erase(button);
}

void Input::clear() {
    held_.clear();
    down_.clear();
    pressedSinceLastFrame_.clear();
    joystick_.clear();
    axes_.clear();
    touches_.clear();
}

void Input::beginFrame() {
    // A moved-from set has unspecified contents, hence the clear.
    down_ = std::move(pressedSinceLastFrame_);
    pressedSinceLastFrame_.clear();
    rawKeyDown_ = std::exchange(rawKeySinceLastFrame_, {});
    rawPadDown_ = std::exchange(rawPadSinceLastFrame_, {});
}

}  // namespace platform
