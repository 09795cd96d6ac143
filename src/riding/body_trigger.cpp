#include "riding/body_trigger.hpp"

#include "levels/free_mode_game_manager.hpp"
#include "platform/base/errors.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "riding/motorcycle_controller.hpp"

namespace game {

namespace {
/// The bike the sensor rides on: the nearest object above it that carries a controller. The
/// level's vehicles share one parent, so the topmost object would be every bike's.
Motorcycle_Controller& bikeOf(platform::GameObject& sensor) {
    for (platform::Transform* t = &sensor.transform(); t; t = t->parent())
        if (auto* bike = t->gameObject().getComponent<Motorcycle_Controller>()) return *bike;
    throw platform::MissingReferenceError("the rider's sensor " + sensor.name + " is on no bike");
}
}  // namespace

void BodyTrigger::start() {
    platform::GameObject& self = gameObject();
    if (platform::Transform* parent = self.transform().parent()) {
        auto* mine = self.getComponent<platform::Collider>();
        auto* theirs = parent->gameObject().getComponent<platform::Collider>();
        if (mine && theirs) platform::Physics::ignoreCollision(*mine, *theirs, true);
    }
    bonesCrackSC = addSource(bonesCrackSound);
    hitSC = addSource(hitSound);
    oohCrowdSC = addSource(oohCrowdSound);
}

platform::Ref<platform::AudioSource> BodyTrigger::addSource(const platform::ClipRef& clip) {
    auto& source = gameObject().addComponent<platform::AudioSource>();
    source.playOnAwake = false;
    source.spatial = true;  // linear roll-off with distance
    source.clip = clip;
    source.channel = platform::AudioChannel::Effects;
    return source;
}

void BodyTrigger::onTriggerEnter(platform::Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == "Finish" && !Motorcycle_Controller::crash) {
        // The rider carries a sensor on his head and one on his body: the first to cross the
        // line finishes the run, later entries (the other sensor, a second pass) are ignored.
        if (!Motorcycle_Controller::instance->isControllable) return;
        FreeModeGameManager& manager = *FreeModeGameManager::instance;
        manager.controls->setActive(false);
        manager.startSequence(manager.CompleteWait());
        Motorcycle_Controller::instance->isControllable = false;
        bikeOf(gameObject()).rearWheel->setFreezeRotation(true);
        return;
    }
    if (tag == "ground" && !Motorcycle_Controller::crash) {
        Motorcycle_Controller::crash = true;
        bonesCrackSC->play();
        hitSC->play();
        oohCrowdSC->play();
        FreeModeGameManager& manager = *FreeModeGameManager::instance;
        manager.startSequence(manager.GameOverActive());
    }
}

}  // namespace game
