#pragma once
// What the bike reads of its rider: once a frame, after it has gathered the devices, and at the
// start of each physics step. Everything the ride depends on passes through these two, so a
// replay that records them, and plays them back in their place, rides the same run again.

#include <cstdint>

namespace game {

/// The frame's riding flags (they lean the rider's hips and pitch the engine's note).
struct FrameRideInput {
    bool accelerate = false, brake = false, left = false, right = false, leftORright = false;
    int checkRotation = 0;  // the lean buttons: 0 none, 1 back, 2 forward

    /// Packed into a byte for a replay file, and back.
    std::uint8_t pack() const;
    static FrameRideInput unpack(std::uint8_t bits);
    bool operator==(const FrameRideInput&) const = default;
};

/// A physics step's riding flags and the device's tilt (sideways acceleration in g).
struct StepRideInput {
    bool accelerate = false, brake = false, left = false, right = false;
    int checkSpeed = 0;     // the throttle and brake buttons: 0 none, 1 throttle, 2 brake
    int checkRotation = 0;  // the lean buttons
    float tilt = 0.0f;

    std::uint8_t packFlags() const;
    static StepRideInput unpack(std::uint8_t bits, float tilt);
    bool operator==(const StepRideInput&) const = default;
};

/// Sees the bike's input on its way in, and may replace it (a replay's player does).
class RideInputTap {
  public:
    virtual ~RideInputTap() = default;
    virtual void frame(FrameRideInput& input) = 0;
    virtual void step(StepRideInput& input) = 0;
};

/// The tap every bike's input goes through now; null: none. The recorder or player of the open
/// riding scene sets it while it runs and clears it when it goes.
RideInputTap* rideInputTap();
void setRideInputTap(RideInputTap* tap);
/// Clears the tap if it is `tap`.
void clearRideInputTap(const RideInputTap* tap);

}  // namespace game
