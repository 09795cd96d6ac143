#include "levels/checkpoints.hpp"

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_array.hpp"
#include "platform/physics/collider.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"

namespace game {

using platform::engine;

namespace {
const glm::vec4 kReached{0.0f, 1.0f, 0.0f, 1.0f};

/// Every part of the bike and rider enters the volume, a score of entries in a few frames; the
/// store keeps the number already after the first, and each store is a write to disk.
void storeCheckPoint(int number) {
    auto& store = engine().store();
    if (!store.hasKey(keys::kCheckPoint) || store.getInt(keys::kCheckPoint) != number)
        store.setInt(keys::kCheckPoint, number);
}
}  // namespace

platform::Ref<Respawn> Respawn::instance;

void Respawn::awake() {
    instance = *this;
}

void Respawn::onTriggerEnter(platform::Collider&) {
    const std::string& tag = gameObject().tag;
    if (tag == "checkpoint1") {
        platform::log::info("Level", "Checkpoint 1 hai ye");
        storeCheckPoint(1);
        platform::sceneAt(ChangeColor, 0, "ChangeColor")->color = kReached;
    }
    if (tag == "checkpoint2") {
        platform::log::info("Level", "Checkpoint 2 hai ye");
        storeCheckPoint(2);
        platform::sceneAt(ChangeColor, 1, "ChangeColor")->color = kReached;
    }
}

bool isPlayerCollider(const platform::Collider& other) {
    for (const platform::Transform* t = &other.transform(); t; t = t->parent())
        if (t->gameObject().tag == "Player") return true;
    return false;
}

void chkpointsenable::onTriggerEnter(platform::Collider& other) {
    if (!isPlayerCollider(other)) return;
    chkpoint->setActive(true);
    gameObject().setActive(false);
}

void Chkpoint::update() {
    auto& t = transform();
    t.setLocalRotation(glm::normalize(
        t.localRotation * glm::angleAxis(glm::radians(speed), glm::vec3(0.0f, 0.0f, 1.0f))));
}

void lookAt(platform::GameObject& object, const glm::vec3& target) {
    glm::vec3 direction = target - object.transform().position();
    const float length = glm::length(direction);
    if (!(length > 1e-5f)) return;
    direction /= length;
    // Straight up or down has no turn about world up; any up across the track will do.
    const glm::vec3 up = std::abs(direction.y) > 0.9999f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    object.transform().setRotation(glm::quatLookAtLH(direction, up));
}

void arrow::update() {
    if (!circle) {
        // Nothing to point at until the targets' parent is found; it is looked for again next
        // frame if the scene has none yet.
        if (platform::GameObject* found = engine().findWithTag("circle")) circle = *found;
        return;
    }
    for (platform::Transform* child : circle->transform().children()) {
        platform::GameObject& target = child->gameObject();
        if (target.activeInHierarchy()) lookAt(gameObject(), target.transform().position());
    }
}

void arrow1::update() {
    platform::GameObject* end = engine().findWithTag("EndPoint");
    finishpoint = platform::Ref(end);
    // Without an end point the arrow keeps the heading it has.
    if (end) lookAt(gameObject(), end->transform().position());
}

}  // namespace game
