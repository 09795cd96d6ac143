#pragma once
// How the autopilot rides, as a rule from what it sees to what it presses, in a style the level
// planner can vary: a target speed, a lean held against the slope on the ground and in the air,
// the wheelie lift, the brake. Every frame it looks at the bike (pitch, spin, speed, in the air
// or not) and at the ground ahead (ray casts), and answers with the riding keys: throttle, brake,
// lean back, lean forward, and the tilt that lifts a wheelie.

#include <glm/glm.hpp>

namespace game {

class Motorcycle_Controller;

/// The riding keys the autopilot holds this frame.
struct RidingKeys {
    bool throttle = false;
    bool brake = false;
    bool leanBack = false;
    bool leanForward = false;
    bool tilt = false;  // the device tilted: a wheelie when leaning back on the ground

    bool operator==(const RidingKeys&) const = default;
};

/// How to ride a stretch of a level.
struct RidingStyle {
    /// What to do whatever the bike does: nothing special (the rule below), or hold one input.
    enum class Hold { None, LeanBack, LeanForward, Coast, Gas, Brake };
    Hold hold = Hold::None;
    float speed = 9.0f;      // m/s along the track to keep to
    float pitchBias = 0.0f;  // radians held over the slope on the ground (+: nose up)
    float airBias = 0.0f;    // radians held over the landing slope in the air
    bool wheelie = false;    // tilt while leaning back on the ground
    bool brakes = false;     // brake when well over speed
    float deadband = 0.05f;  // radians of pitch error left alone
    float damping = 0.25f;   // seconds of spin counted into the pitch error
};

/// What the autopilot sees of the bike.
struct RideView {
    glm::vec3 position{0.0f};  // the frame's
    glm::vec3 velocity{0.0f};
    float pitch = 0.0f;  // radians, nose up positive
    float spin = 0.0f;   // rad/s about z
    bool inAir = false;
    bool controllable = false;

    static RideView of(const Motorcycle_Controller& bike);
};

/// The ground's top under x, found by a ray from high over `fromY`; false over nothing.
bool groundAt(float x, float fromY, float& y);

/// The keys to hold this frame to ride `view` in `style`.
RidingKeys decide(const RideView& view, const RidingStyle& style);

}  // namespace game
