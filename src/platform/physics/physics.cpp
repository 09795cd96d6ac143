/*
 * Keeps one process-wide table of layer names and colliding layer pairs, and forwards
 * collider-pair settings and raycasts to a scene's physics world. Layer calls touch only the table
 * and need no scene. Pair calls go to the world of the first collider's scene, while raycasts use
 * the active scene's.
 */
#include "platform/physics/physics.hpp"

#include <array>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/world_state.hpp"

namespace platform {

namespace {

/// The project's physics settings. They belong to the game, not to a scene.
struct Settings {
    std::array<std::string, Physics::kLayerCount> names;
    /// Bit b of row a: layers a and b collide. Kept symmetric.
    std::array<std::uint32_t, Physics::kLayerCount> collides;

    Settings() { restore(); }
    // Clearing the names first also drops layers registered through addLayer(), so an index
    // obtained earlier may be handed out again under another name.
    void restore() {
        names = {};
        names[0] = "Default";
        names[1] = "TransparentFX";
        names[2] = "Ignore Raycast";
        names[4] = "Water";
        names[5] = "UI";
        names[8] = "Motorcycle";
        names[9] = "Ragdoll";
        collides.fill(Physics::kAllLayers);
    }
};

// Built on first use, so the defaults are in place for whichever call comes first.
Settings& settings() {
    static Settings s;
    return s;
}

bool validIndex(int layer) {
    return layer >= 0 && layer < Physics::kLayerCount;
}

}  // namespace

bool Physics::queriesHitTriggers = true;

std::string Physics::layerToName(int layer) {
    return validIndex(layer) ? settings().names[static_cast<std::size_t>(layer)] : std::string();
}

int Physics::nameToLayer(std::string_view name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them, layer 3.
    if (name.empty()) return -1;
    const auto& names = settings().names;
    for (int i = 0; i < kLayerCount; ++i)
        if (names[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

int Physics::addLayer(std::string_view name) {
    if (name.empty()) {
        log::error("Physics", "a layer needs a name");
        return -1;
    }
    // Registering a name twice gives the same index and uses no second slot.
    if (int existing = nameToLayer(name); existing >= 0) return existing;
    auto& names = settings().names;
    // Starting at 10 means the unnamed layers 3, 6 and 7 are never handed out, which leaves 22
    // slots, 10 to 31.
    for (int i = 10; i < kLayerCount; ++i) {
        if (names[static_cast<std::size_t>(i)].empty()) {
            names[static_cast<std::size_t>(i)] = std::string(name);
            return i;
        }
    }
    log::error("Physics", "no free layer for '{}'", name);
    return -1;
}

std::uint32_t Physics::getMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    // Each known name sets the bit of its index: "Water" (4) and "UI" (5) give 16 + 32 = 48.
    for (std::string_view n : names)
        if (int layer = nameToLayer(n); layer >= 0) mask |= 1u << static_cast<unsigned>(layer);
    return mask;
}

void Physics::ignoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (!validIndex(layerA) || !validIndex(layerB)) {
        log::error("Physics", "ignoreLayerCollision({}, {}): layers run from 0 to 31", layerA,
                   layerB);
        return;
    }
    auto& rows = settings().collides;
    const auto a = static_cast<std::size_t>(layerA);
    const auto b = static_cast<std::size_t>(layerB);
    // Both rows change together to keep the matrix symmetric: ignoring 8 and 9 clears bit 9 of row
    // 8 and bit 8 of row 9. When the layers are equal, both lines touch the same bit.
    if (ignore) {
        rows[a] &= ~(1u << b);
        rows[b] &= ~(1u << a);
    } else {
        rows[a] |= 1u << b;
        rows[b] |= 1u << a;
    }
}

bool Physics::getIgnoreLayerCollision(int layerA, int layerB) {
    // The indices are checked here too, because layersCollide() returns false for invalid ones and
    // negating that would report them as ignored.
    return validIndex(layerA) && validIndex(layerB) && !layersCollide(layerA, layerB);
}

bool Physics::layersCollide(int layerA, int layerB) {
    if (!validIndex(layerA) || !validIndex(layerB)) return false;
    return (settings().collides[static_cast<std::size_t>(layerA)] >>
            static_cast<unsigned>(layerB)) &
           1u;
}

void Physics::ignoreCollision(Collider& a, Collider& b, bool ignore) {
    // The pair is stored by the colliders' serials, and of() adds the world if the scene has none
    // yet, so the setting can be made before any physics runs there.
    PhysicsWorld::of(a.gameObject().scene())
        .state()
        .setIgnored(a.handle().serial, b.handle().serial, ignore);
}

bool Physics::getIgnoreCollision(const Collider& a, const Collider& b) {
    // Without a world nothing can have been ignored, so the answer is false and no world is
    // created.
    PhysicsWorld* w = PhysicsWorld::find(a.gameObject().scene());
    return w && w->state().isIgnored(a.handle().serial, b.handle().serial);
}

bool Physics::raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
                      std::uint32_t layerMask, RaycastHit* hit) {
    // With no world in the active scene the ray hits nothing and `hit` is left untouched.
    PhysicsWorld* w = PhysicsWorld::find(engine().scenes().active());
    return w &&
           w->state().raycast(origin, direction, maxDistance, layerMask, queriesHitTriggers, hit);
}

void Physics::restoreDefaults() {
    settings().restore();
    queriesHitTriggers = true;
}

}  // namespace platform
