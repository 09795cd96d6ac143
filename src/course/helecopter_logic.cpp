/*
 * Plays a timed interlude by chaining coroutines: each step waits, switches a few objects on or
 * off and starts the next. The main camera and the controls go off at start and come back only in
 * the last step, so the level can't be ridden until something enters the trigger and the chain
 * runs through. The two fan behaviours are independent of it and just spin their objects.
 */
#include "course/helecopter_logic.hpp"

#include <glm/gtc/quaternion.hpp>

#include "platform/audio/audio_source.hpp"
#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "platform/core/game_object.hpp"

namespace game {

using platform::Sequence;

bool HelecopterLogic::isactive = false;

void HelecopterLogic::start() {
    maincam->setActive(false);
    controols->setActive(false);
}

void HelecopterLogic::onTriggerEnter(platform::Collider&) {
    platform::log::info("Course", "Entered");
    startSequence(wait());
}

// Counted from the entry, the seven steps act at 3, 6, 8, 13, 17, 20 and 24 s.
Sequence HelecopterLogic::wait() {
    co_await platform::wait(3.0);
    fadeinimage->setActive(true);
    helecam->setActive(false);
    startSequence(wait1());
}

Sequence HelecopterLogic::wait1() {
    co_await platform::wait(3.0);
    fadeinimage->setActive(false);
    fadeoutimage->setActive(true);
    startSequence(wait2());
}

Sequence HelecopterLogic::wait2() {
    co_await platform::wait(2.0);
    fadeoutimage->setActive(false);
    auto* sound = hele->getComponent<platform::AudioSource>();
    // Throwing here ends the chain, since wait3 is started further down; the steps that restore
    // camera and controls then don't follow.
    if (!sound) throw platform::MissingReferenceError(hele->name + " has no AudioSource");
    sound->setEnabled(false);
    camerashow->setActive(true);
    text1->setActive(true);
    startSequence(wait3());
}

Sequence HelecopterLogic::wait3() {
    co_await platform::wait(5.0);
    text1->setActive(false);
    text2->setActive(true);
    startSequence(wait4());
}

Sequence HelecopterLogic::wait4() {
    co_await platform::wait(4.0);
    text2->setActive(false);
    text3->setActive(true);
    startSequence(wait5());
}

Sequence HelecopterLogic::wait5() {
    co_await platform::wait(3.0);
    text3->setActive(false);
    text4->setActive(true);
    startSequence(wait6());
}

Sequence HelecopterLogic::wait6() {
    co_await platform::wait(4.0);
    text4->setActive(false);
    camerashow->setActive(false);
    maincam->setActive(true);
    controols->setActive(true);
}

namespace {
// Multiplying on the right turns about the object's own axis, however it is tilted. At 5 degrees a
// frame, a full turn takes 72 frames.
void turn(platform::Transform& t, float degrees, const glm::vec3& axis) {
    t.setLocalRotation(t.localRotation * glm::angleAxis(glm::radians(degrees), axis));
}
}  // namespace

void Helefan::update() {
    turn(transform(), speed, {0.0f, 1.0f, 0.0f});
}

void HeleSmallFan::update() {
    turn(transform(), speed, {0.0f, 0.0f, 1.0f});
}

}  // namespace game
