#include "riding/autopilot_policy.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

namespace {

constexpr float kLookFrom = 3.0f;    // rays start this far over the bike, over low ceilings
constexpr float kLookDepth = 60.0f;  // and reach this far down
constexpr float kMaxTarget = 0.6f;   // radians: no slope is taken steeper than this
constexpr float kGravity = 9.81f;

// Ground only: the bike and the rider are not what the autopilot steers by.
std::uint32_t groundMask() {
    return platform::Physics::kDefaultRaycastLayers &
           ~platform::Physics::getMask({"Motorcycle", "Ragdoll"});
}

/// The slope of the ground from x0 to x1 (radians) and its height at x0; false over nothing.
bool slopeBetween(float x0, float x1, float fromY, float& angle, float& y0) {
    float y1 = 0.0f;
    if (!groundAt(x0, fromY, y0) || !groundAt(x1, fromY, y1)) return false;
    angle = std::atan2(y1 - y0, x1 - x0);
    return true;
}

/// Where the bike will come down, following its flight: the x where its wheels meet the ground
/// (the wheels ride about 0.8 m under the frame).
float landingX(const RideView& v) {
    float x = v.position.x, y = v.position.y - 0.8f;
    float vx = v.velocity.x, vy = v.velocity.y;
    constexpr float dt = 0.05f;
    for (int i = 0; i < 60; ++i) {
        float ground = 0.0f;
        if (groundAt(x, y + 0.5f, ground) && ground >= y) return x;
        x += vx * dt;
        y += vy * dt;
        vy -= kGravity * dt;
    }
    return x;
}

/// The pitch to hold: the slope where the wheels are now, or, in the air, where they land.
float pitchTarget(const RideView& v, const RidingStyle& style, float& groundY) {
    const float ahead = v.inAir ? landingX(v) - v.position.x : 0.4f;
    float angle = 0.0f;
    groundY = v.position.y - 1.0f;
    if (slopeBetween(v.position.x + ahead - 0.7f, v.position.x + ahead + 0.7f, v.position.y, angle,
                     groundY))
        angle = std::clamp(angle, -kMaxTarget, kMaxTarget);
    return angle + (v.inAir ? style.airBias : style.pitchBias);
}

RidingKeys held(RidingStyle::Hold hold) {
    using Hold = RidingStyle::Hold;
    RidingKeys k;
    k.leanBack = hold == Hold::LeanBack;
    k.leanForward = hold == Hold::LeanForward;
    k.throttle = hold == Hold::Gas;
    k.brake = hold == Hold::Brake;
    return k;
}

}  // namespace

RideView RideView::of(const Motorcycle_Controller& bike) {
    const platform::RigidBody& frame = *bike.body;
    const glm::vec3 nose = frame.transform().right();
    return {.position = frame.transform().position(),
            .velocity = frame.velocity(),
            .pitch = std::atan2(nose.y, nose.x),
            .spin = frame.angularVelocity().z,
            .inAir = bike.inAir,
            .controllable = bike.isControllable};
}

bool groundAt(float x, float fromY, float& y) {
    platform::RaycastHit hit;
    if (!platform::Physics::raycast({x, fromY + kLookFrom, 0.0f}, {0.0f, -1.0f, 0.0f}, kLookDepth,
                                    groundMask(), &hit))
        return false;
    y = hit.point.y;
    return true;
}

RidingKeys decide(const RideView& v, const RidingStyle& style) {
    if (style.hold != RidingStyle::Hold::None) return held(style.hold);
    RidingKeys keys;
    float groundY = 0.0f;
    const float target = pitchTarget(v, style, groundY);
    const float error = v.pitch - target + style.damping * v.spin;
    if (error > style.deadband)
        keys.leanForward = true;  // nose too high
    else if (error < -style.deadband)
        keys.leanBack = true;  // nose too low
    keys.tilt = style.wheelie && keys.leanBack && !v.inAir;

    // Throttle to the speed; off in the air when the ground comes close, so the rear wheel does
    // not land spinning hard, and off while the nose is far off the slope.
    const bool landing = v.inAir && v.velocity.y < 0.0f && v.position.y - groundY < 2.0f;
    const bool wild = std::abs(v.pitch - target) > 0.5f;
    if (v.velocity.x < style.speed && !landing && !wild)
        keys.throttle = true;
    else if (style.brakes && !v.inAir && v.velocity.x > style.speed + 2.0f)
        keys.brake = true;
    return keys;
}

}  // namespace game
