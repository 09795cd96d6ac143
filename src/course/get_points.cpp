/*
 * Turns the vehicle's contacts into points and short-lived effects. Collisions score balls and
 * bottles through scoreAt; triggers take pickups or smash props. Each of these paths ends by
 * starting off(), which hides the shared effect objects again. The paths also share i: every score
 * draws a new value, and smash shows the itemparticles entry that the latest draw selected. Apart
 * from the contacts, fixedUpdate clears away objects tagged "destroy".
 */
#include "course/get_points.hpp"

#include <array>

#include "platform/core/engine.hpp"
#include "platform/core/scene_array.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"

namespace game {

using platform::engine;

platform::Ref<GetPoints> GetPoints::instance;

namespace {
// The position of a tag here is also its index into itemprops, so the two must keep the same
// order: "barrier2" is 2 and is replaced by itemprops[2].
constexpr std::array<std::string_view, GetPoints::kPropTags> kPropTagNames = {
    "speed10",  "speed20", "barrier2", "billboard3", "folding1", "billboard2", "billboard1",
    "folding5", "Cart1",   "bench1",   "booth2",     "booth1",   "warning",    "detour"};
constexpr glm::vec3 kPointEffectLift{0.0f, 0.3f, 0.0f};
constexpr glm::vec3 kSmashEffectLift{0.0f, 0.2f, 0.0f};
constexpr double kEffectSeconds = 1.0;
constexpr double kDestroyDelay = 2.0;
}  // namespace

int GetPoints::propNumber(std::string_view tag) {
    for (std::size_t k = 0; k < kPropTagNames.size(); ++k)
        if (kPropTagNames[k] == tag) return static_cast<int>(k);
    return -1;
}

void GetPoints::awake() {
    instance = *this;
}

void GetPoints::fixedUpdate() {
    // Looked for each step, so that what is taken away goes at the same moment at any frame
    // rate.
    platform::GameObject* found = engine().findWithTag("destroy");
    DestroyObj = platform::Ref<platform::GameObject>(found);
    if (found) engine().destroy(*found, kDestroyDelay);
}

void GetPoints::onCollisionEnter(const platform::Collision& collision) {
    platform::GameObject& other = *collision.gameObject;
    // Both tests run: a ball scored is "Untagged" by the time the second looks.
    if (other.tag == "football") {
        foot->setActive(true);
        scoreAt(other, 10);
    }
    if (other.tag == "bottle") {
        tri->setActive(true);
        scoreAt(other, 20);
    }
}

void GetPoints::scoreAt(platform::GameObject& what, int points) {
    // The draw only selects the itemparticles entry for later smashes; the effect shown here is
    // chosen by x.
    i = temp = engine().random().range(0, 4);
    platform::GameObject& effect = *platform::sceneAt(particles, x, "particles");
    effect.transform().setLocalPosition(what.transform().position() + kPointEffectLift);
    effect.setActive(true);
    what.tag = "Untagged";  // it counts once
    score += points;
    startSequence(off());
}

void GetPoints::onTriggerEnter(platform::Collider& other) {
    platform::GameObject& entered = other.gameObject();
    if (entered.tag == "point") {
        tri->setActive(true);
        prefab->transform().setPosition(entered.transform().position());
        engine().instantiate(*prefab);
        // Switched off rather than destroyed, so it cannot be entered again while its position can
        // still be read for the effect below.
        entered.setActive(false);
        score += 20;
        i = temp = engine().random().range(0, 4);
        platform::GameObject& effect = *platform::sceneAt(particles, x, "particles");
        effect.transform().setLocalPosition(entered.transform().position() + kPointEffectLift);
        effect.setActive(true);
        startSequence(off());
    }
    // "point" is not a prop tag, so a pickup taken above gives -1 here and is not smashed.
    if (const int k = propNumber(entered.tag); k >= 0) smash(entered, k);
}

void GetPoints::smash(platform::GameObject& prop, int k) {
    // Position and rotation are copied before the prop is given up, as the replacement must stand
    // exactly where it stood.
    const glm::vec3 at = prop.transform().position();
    const glm::quat rotation = prop.transform().rotation();
    engine().destroy(prop);  // at the end of the frame
    platform::GameObject& effect = *platform::sceneAt(itemparticles, i, "itemparticles");
    effect.transform().setLocalPosition(at + kSmashEffectLift);
    effect.setActive(true);
    startSequence(off());
    engine().instantiate(*platform::sceneAt(itemprops, k, "itemprops"), at, rotation);
}

platform::Sequence GetPoints::off() {
    // Every event starts its own wait. With pickups at 0 s and 0.6 s, the first wait ends at 1 s,
    // so the second effect shows for 0.4 s.
    co_await platform::wait(kEffectSeconds);
    // Whatever the effects of every event so far: the first to end hides them all.
    foot->setActive(false);
    tri->setActive(false);
    platform::sceneAt(itemparticles, i, "itemparticles")->setActive(false);
    platform::sceneAt(particles, x, "particles")->setActive(false);
}

}  // namespace game
