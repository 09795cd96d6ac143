/*
 * Starts the vehicle's slow motion once and runs a second sequence alongside it that later
 * restores normal speed.
 */
#include "course/slow_motion_zone.hpp"

#include "course/player_triger.hpp"
#include "platform/core/engine.hpp"
#include "platform/physics/collider.hpp"

namespace game {

using platform::engine;

void SlowMotionZone::onTriggerEnter(platform::Collider& other) {
    if (used_) return;
    // Any part of the vehicle: its root carries the sensor with the slow-motion sequence.
    PlayerTriger* sensor = nullptr;
    // Climbs from the touched collider through its parents and stops at the nearest PlayerTriger.
    for (platform::Transform* t = &other.transform(); t && !sensor; t = t->parent())
        sensor = t->gameObject().getComponent<PlayerTriger>();
    if (!sensor) return;
    // Set only once a sensor is found, so a loose prop entering first does not use the zone up.
    used_ = true;
    sensor->startSequence(sensor->slowmotion());
    startSequence(backToSpeed());
}

platform::Sequence SlowMotionZone::backToSpeed() {
    co_await platform::wait(PlayerTriger::kSlowDelay + holdSeconds);
    auto& time = engine().time();
    // The exact comparison works because slowmotion sets this same constant; a pause's scale of 0
    // differs and is left alone.
    if (time.timeScale() == PlayerTriger::kSlowScale) time.setTimeScale(1.0f);
}

}  // namespace game
