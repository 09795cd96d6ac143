/*
 * Routes the vehicle's trigger contacts by zone tag, using the level number read at start and the
 * vehicle reference refreshed every frame. Checkpoints and crashes go to the steps shared in
 * zone_steps, while the end zone is judged here against the level's points target. Completion acts
 * on the vehicle reference, so an update must have found the vehicle before the end zone is
 * reached.
 */
#include "course/player_triger.hpp"

#include "course/get_points.hpp"
#include "course/hud_camera_script.hpp"
#include "course/zone_steps.hpp"
#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_array.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/rigid_body.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"

namespace game {

using platform::engine;

void PlayerTriger::start() {
    levelPrefs = engine().store().getInt(keys::kLevel);
}

void PlayerTriger::update() {
    car = platform::Ref<platform::GameObject>(engine().findWithTag("gadi"));
}

void PlayerTriger::onTriggerEnter(platform::Collider& other) {
    platform::GameObject& zone = other.gameObject();
    // The record is looked up for every trigger entered, whatever its tag, so the stored level
    // must have an entry in the manager's list. Levels count from 1: level 3 reads entry 2.
    const LevelInfo& record = platform::sceneAt(HudCameraScript::instance->levels,
                                                static_cast<long long>(levelPrefs) - 1, "levels");
    if (zone.tag == "gameover") courseCrashPath();
    if (zone.tag == "CheckPoint") passCheckpointZone(zone, levelPrefs, count);
    if (zone.tag == "EndPoint") endZone(zone, record.levelscore);
    if (zone.tag == "GameOver") courseCrashPath();
}

void PlayerTriger::endZone(platform::GameObject& zone, int target) {
    // Reaching the target exactly is enough: with a target of 50, a score of 50 completes the
    // level and 49 takes the crash path.
    if (GetPoints::instance->score < target) {
        platform::log::info("Course", "nai score hoi");
        courseCrashPath();
        return;
    }
    auto* body = car->getComponent<platform::RigidBody>();
    if (!body) throw platform::MissingReferenceError(car->name + " has no RigidBody to stop");
    // A kinematic body no longer answers to forces or gravity, which holds the vehicle where it
    // finished.
    body->isKinematic = true;
    platform::log::info("Course", "ok ho gya");
    const auto& children = car->transform().children();
    if (children.empty()) throw platform::MissingReferenceError(car->name + " has no child");
    // The first child is picked by its position in the hierarchy, so reordering the vehicle's
    // children changes which object is shown.
    children.front()->gameObject().setActive(true);
    enter = true;
    HudCameraScript::instance->LevelComplete();
    platform::GameObject& effect = *platform::sceneAt(itemparticles, i, "itemparticles");
    effect.transform().setLocalPosition(zone.transform().position());
    effect.setActive(true);
}

platform::Sequence PlayerTriger::slowmotion() {
    co_await platform::wait(kSlowDelay);
    // The scale changes only after the delay, so the first 0.3 s still run at the speed set
    // before.
    engine().time().setTimeScale(kSlowScale);
    startSequence(comp());
}

platform::Sequence PlayerTriger::comp() {
    co_await platform::wait(2.0);
}

}  // namespace game
