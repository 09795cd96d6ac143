/*
 * Ends a course run as a crash when the rider's sensor enters a collider tagged "ground". It
 * raises the crash flag shared through Motorcycle_Controller, plays three sounds and has
 * HudCameraScript show its panel; start must have made the sound sources first.
 */
#include "riding/course_crash_sensor.hpp"

#include "course/hud_camera_script.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

void CourseCrashSensor::start() {
    platform::GameObject& self = gameObject();
    if (platform::Transform* parent = self.transform().parent()) {
        auto* mine = self.getComponent<platform::Collider>();
        auto* theirs = parent->gameObject().getComponent<platform::Collider>();
        // The sensor sits on its parent's body, so contact between their two colliders is switched
        // off.
        if (mine && theirs) platform::Physics::ignoreCollision(*mine, *theirs, true);
    }
    bonesCrackSC = addSource(bonesCrackSound);
    hitSC = addSource(hitSound);
    oohCrowdSC = addSource(oohCrowdSound);
}

platform::Ref<platform::AudioSource> CourseCrashSensor::addSource(const platform::ClipRef& clip) {
    // Each sound gets a source of its own, so the three can play at once.
    auto& source = gameObject().addComponent<platform::AudioSource>();
    source.playOnAwake = false;
    source.spatial = true;
    source.clip = clip;
    source.channel = platform::AudioChannel::Effects;
    return source;
}

void CourseCrashSensor::onTriggerEnter(platform::Collider& other) {
    if (other.gameObject().tag != "ground" || Motorcycle_Controller::crash) return;
    HudCameraScript& manager = *HudCameraScript::instance;
    // A rider who falls after the finish (or before OK) has not crashed his run.
    if (!manager.controlls->activeSelf()) return;
    // The raised flag makes later ground entries return early, so one fall gives one panel.
    Motorcycle_Controller::crash = true;
    bonesCrackSC->play();
    hitSC->play();
    oohCrowdSC->play();
    manager.GameOverPanel();
}

}  // namespace game
