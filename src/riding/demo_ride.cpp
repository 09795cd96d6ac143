#include "riding/demo_ride.hpp"

#include <cstdio>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/data/json_file.hpp"
#include "platform/input/input.hpp"
#include "progress/scene_names.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

using platform::engine;

namespace {
int requested = 0;  // the level asked for and not yet built; 0: none
int riding = 0;     // demo rides alive (one at most, but counted for a reload's overlap)
}  // namespace

void DemoRide::request(int level) {
    requested = level;
    platform::log::info("Riding", "Demo ride of level {} asked for", level);
}

bool DemoRide::take(int level) {
    if (requested != level) return false;
    requested = 0;
    return true;
}

void DemoRide::cancel() {
    requested = 0;
}

bool DemoRide::wanted() {
    return requested != 0 || riding > 0;
}

void DemoRide::awake() {
    ++riding;
}

void DemoRide::onDestroy() {
    --riding;
    platform::log::info("Riding", "Demo ride of level {} over", ridden);
}

std::filesystem::path DemoRide::proofOf(int level) {
    char name[32];
    std::snprintf(name, sizeof name, "proofs/level%02d.input", level);
    return platform::dataDirectory() / name;
}

void DemoRide::start() {
    platform::log::info("Riding", "Demo ride of level {}: its proof rides", ridden);
}

void DemoRide::update() {
    if (leaving_) return;
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    const bool over = Motorcycle_Controller::crash || (bike && !bike->isControllable);
    // Escape stops the demo at once; so does the end of the ride, a moment after.
    if (engine().input().getKeyDown("escape")) {
        leaving_ = true;
        engine().scenes().loadScene(scenes::kMainmenu);
        return;
    }
    if (over) {
        leaving_ = true;
        startSequence(leave());
    }
}

platform::Sequence DemoRide::leave() {
    co_await platform::wait(kLeaveAfter);
    engine().scenes().loadScene(scenes::kMainmenu);
}

}  // namespace game
