/*
 * Smooths drawing between physics steps by blending each recorded body's pose before and after the
 * step. Entries live in a per-scene system, keyed by object serial. Drawing looks up the nearest
 * recorded object at or above a transform and shifts the whole world matrix by that body's
 * correction; without one, the plain world matrix is used.
 */
#include "platform/core/drawn_poses.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"

namespace platform {

namespace {

glm::mat4 rigidMatrix(const glm::vec3& position, const glm::quat& rotation) {
    // Leaves scale out: it stays in the world matrix that the correction is applied to.
    return glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
}

}  // namespace

DrawnPoses& DrawnPoses::of(Scene& scene) {
    if (DrawnPoses* poses = scene.system<DrawnPoses>()) return *poses;
    return scene.addSystem<DrawnPoses>();
}

const DrawnPoses* DrawnPoses::find(const Scene& scene) {
    return scene.system<DrawnPoses>();
}

void DrawnPoses::record(const GameObject& object, const RigidPose& before, const RigidPose& after) {
    // A later record for the same object replaces the earlier pair.
    entries_[object.handle().serial] = {before, after};
}

glm::mat4 DrawnPoses::worldMatrix(const Transform& t, float fraction) const {
    const glm::mat4 world = t.localToWorld();
    if (entries_.empty()) return world;
    // Starts at the transform itself and stops at the first entry, so bodies further up are not
    // consulted.
    for (const Transform* at = &t; at; at = at->parent()) {
        const auto it = entries_.find(at->gameObject().handle().serial);
        if (it == entries_.end()) continue;
        const Entry& e = it->second;
        // Moved by game code since the step: drawn where it stands.
        if (at->position() != e.after.position || at->rotation() != e.after.rotation) return world;
        const float f = std::clamp(fraction, 0.0f, 1.0f);
        // With x going from 0 to 1 and a fraction of 0.25, the body is drawn at 0.25. A child
        // standing at x = 3 is 2 ahead of the stepped pose, so without rotation it is drawn at
        // 2.25.
        const glm::mat4 drawn = rigidMatrix(glm::mix(e.before.position, e.after.position, f),
                                            glm::slerp(e.before.rotation, e.after.rotation, f));
        // Everything under the body keeps its place on it.
        return drawn * glm::inverse(rigidMatrix(e.after.position, e.after.rotation)) * world;
    }
    return world;
}

glm::mat4 drawnWorldMatrix(const Transform& t) {
    // `find` rather than `of`, so drawing a scene without recorded poses does not add the system
    // to it.
    const DrawnPoses* poses = DrawnPoses::find(t.gameObject().scene());
    if (!poses) return t.localToWorld();
    return poses->worldMatrix(t, engine().time().fixedStepFraction());
}

glm::vec3 drawnPosition(const Transform& t) {
    const DrawnPoses* poses = DrawnPoses::find(t.gameObject().scene());
    if (!poses) return t.position();
    // The fourth column of the matrix is its translation.
    return glm::vec3(poses->worldMatrix(t, engine().time().fixedStepFraction())[3]);
}

}  // namespace platform
