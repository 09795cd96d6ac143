/*
 * Packs the rider's flags into single bytes and back, and holds the current input tap. The pointer
 * is not owned, so whoever sets a tap must clear it before destroying it.
 */
#include "riding/ride_input.hpp"

namespace game {

namespace {
RideInputTap* current = nullptr;

// An out-of-range value becomes 0 so it can't spill into the neighbouring field: 5 << 4 in the
// step byte would also set bit 6, part of checkRotation.
int twoBits(int v) {
    return v >= 0 && v <= 3 ? v : 0;
}
}  // namespace

std::uint8_t FrameRideInput::pack() const {
    return static_cast<std::uint8_t>(accelerate | brake << 1 | left << 2 | right << 3 |
                                     leftORright << 4 | twoBits(checkRotation) << 5);
}

FrameRideInput FrameRideInput::unpack(std::uint8_t bits) {
    return {.accelerate = (bits & 1) != 0,
            .brake = (bits & 2) != 0,
            .left = (bits & 4) != 0,
            .right = (bits & 8) != 0,
            .leftORright = (bits & 16) != 0,
            .checkRotation = bits >> 5 & 3};
}

std::uint8_t StepRideInput::packFlags() const {
    return static_cast<std::uint8_t>(accelerate | brake << 1 | left << 2 | right << 3 |
                                     twoBits(checkSpeed) << 4 | twoBits(checkRotation) << 6);
}

StepRideInput StepRideInput::unpack(std::uint8_t bits, float tilt) {
    return {.accelerate = (bits & 1) != 0,
            .brake = (bits & 2) != 0,
            .left = (bits & 4) != 0,
            .right = (bits & 8) != 0,
            .checkSpeed = bits >> 4 & 3,
            .checkRotation = bits >> 6 & 3,
            .tilt = tilt};
}

RideInputTap* rideInputTap() {
    return current;
}

void setRideInputTap(RideInputTap* tap) {
    current = tap;
}

// Comparing first keeps a late cleanup from removing a newer tap.
void clearRideInputTap(const RideInputTap* tap) {
    if (current == tap) current = nullptr;
}

}  // namespace game
