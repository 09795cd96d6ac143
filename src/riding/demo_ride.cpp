#include "riding/demo_ride.hpp"

#include <cstdio>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/data/json_file.hpp"
#include "platform/input/input.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

using platform::engine;

namespace {
int requested = 0;   // the level asked for and not yet built; 0: none
int demosAlive = 0;  // demo rides alive (one at most, but counted for a reload's overlap)
int begunCount = 0;
int begunLevel = 0;
double startedAt = 0.0;
// What the player had stored before the demo: the demo rides on the first bike from the start,
// and its checkpoints must not move the player's own next start.
struct Saved {
    int vehicle = 1;
    int checkPoint = 0;
    int level = 1;
} saved;
}  // namespace

void DemoRide::request(int level) {
    auto& store = engine().store();
    if (requested == 0 && demosAlive == 0)
        saved = {store.getInt(keys::kVehicle, 1), store.getInt(keys::kCheckPoint, 0),
                 store.getInt(keys::kLevel, 1)};
    store.transaction([&](platform::ProgressStore::Batch& b) {
        b.setInt(keys::kVehicle, 1);
        b.setInt(keys::kCheckPoint, 0);
        b.setInt(keys::kLevel, level);
    });
    requested = level;
    platform::log::info("Riding", "Demo ride of level {} asked for", level);
}

int DemoRide::begun() {
    return begunCount;
}
int DemoRide::beganLevel() {
    return begunLevel;
}
double DemoRide::clockStart() {
    return startedAt;
}
bool DemoRide::riding() {
    return demosAlive > 0;
}

bool DemoRide::take(int level) {
    if (requested != level) return false;
    requested = 0;
    begunLevel = level;
    return true;
}

void DemoRide::cancel() {
    requested = 0;
}

bool DemoRide::wanted() {
    return requested != 0 || demosAlive > 0;
}

void DemoRide::awake() {
    ++demosAlive;
    ++begunCount;
    // The scene's first frame is this one: its time has already moved on by a frame, and the
    // proof's clock reads 0 at the pump before it.
    startedAt = engine().time().unscaledTime() - platform::Engine::kHeadlessFrame;
}

void DemoRide::onDestroy() {
    if (--demosAlive == 0)
        engine().store().transaction([&](platform::ProgressStore::Batch& b) {
            b.setInt(keys::kVehicle, saved.vehicle);
            b.setInt(keys::kCheckPoint, saved.checkPoint);
            b.setInt(keys::kLevel, saved.level);
        });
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
        platform::log::info("Riding", "Demo ride of level {} {} at {:.2f} s", ridden,
                            Motorcycle_Controller::crash ? "crashed" : "finished",
                            engine().time().unscaledTime() - clockStart());
        leaving_ = true;
        startSequence(leave());
    }
}

platform::Sequence DemoRide::leave() {
    co_await platform::wait(kLeaveAfter);
    engine().scenes().loadScene(scenes::kMainmenu);
}

}  // namespace game
