/*
 * Places the riding cameras from where their target is drawn. The two chase cameras pick a target
 * in start() from a list indexed by the stored vehicle number, then run chaseStep each frame, one
 * with a heading offset and one without. The damping keeps no state of its own: chaseStep reads
 * the camera's height and heading back from its transform, so a change made to either elsewhere
 * carries into the next frame. The other two cameras do not damp.
 */
#include "riding/follow_cameras.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/drawn_poses.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene_array.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"

namespace game {

using platform::engine;

namespace {

/// Moves `current` toward `wanted` by the fraction t (clamped), the short way round, in degrees.
float lerpAngle(float current, float wanted, float t) {
    // From 350 to 10 the difference is -340, corrected to +20, so t = 0.5 gives 360. The result is
    // not wrapped, which the sine and cosine in chaseStep accept.
    float delta = std::fmod(wanted - current, 360.0f);
    if (delta > 180.0f) delta -= 360.0f;
    if (delta < -180.0f) delta += 360.0f;
    return current + delta * std::clamp(t, 0.0f, 1.0f);
}

glm::quat lookRotation(const glm::vec3& direction) {
    // A zero vector cannot be normalised, so a camera exactly on its target gets the identity
    // rotation.
    if (glm::length(direction) < 1e-6f) return glm::quat(1, 0, 0, 0);
    // Our forward is +z, so the left-handed look-at is the one that keeps +z toward the target.
    return glm::quatLookAtLH(glm::normalize(direction), glm::vec3(0, 1, 0));
}

ObjectRef vehicleEntry(std::vector<ObjectRef>& list, const char* name) {
    const int v = engine().store().getInt(keys::kVehicle);
    // Vehicle numbers start at 1 and list entries at 0.
    return platform::sceneAt(list, static_cast<long long>(v) - 1, name);
}

}  // namespace

float headingOf(const platform::Transform& transform) {
    const glm::vec3 f = transform.forward();
    // x comes first so that the angle runs from +z toward +x; facing -x gives -90, returned as
    // 270.
    float h = glm::degrees(std::atan2(f.x, f.z));
    return h < 0.0f ? h + 360.0f : h;
}

void chaseStep(platform::Transform& camera, const platform::Transform& target, float wantedHeading,
               float distance, float height, float heightDamping, float rotationDamping, float dt) {
    // Where the target is drawn this frame: a body moves in steps, its picture smoothly.
    const glm::vec3 targetPos = platform::drawnPosition(target);
    const float wantedHeight = targetPos.y + height;
    const float heading = lerpAngle(headingOf(camera), wantedHeading, rotationDamping * dt);
    const glm::vec3 here = camera.position();
    const float camHeight =
        here.y + (wantedHeight - here.y) * std::clamp(heightDamping * dt, 0.0f, 1.0f);
    const float rad = glm::radians(heading);
    // Heading 90 with distance 10 puts the camera 10 units to the target's -x side.
    glm::vec3 pos = targetPos - glm::vec3(std::sin(rad), 0.0f, std::cos(rad)) * distance;
    pos.y = camHeight;
    camera.setPosition(pos);
    camera.setRotation(lookRotation(targetPos - pos));
}

void SmoothFollow::start() {
    target = vehicleEntry(BikeTarget, "BikeTarget");
}

void SmoothFollow::lateUpdate() {
    platform::GameObject* t = target.get();
    if (!t) return;  // a missing or destroyed target is skipped quietly
    chaseStep(transform(), t->transform(), headingOf(t->transform()) + Angley, distance, height,
              heightDamping, rotationDamping, engine().time().deltaTime());
}

void CameraFollow2D::start() {
    cam = gameObject();
}

void CameraFollow2D::update() {
    platform::GameObject* t = target.get();
    if (!t) return;
    platform::Transform& c = cam->transform();
    const glm::vec3 p = platform::drawnPosition(t->transform());
    c.setPosition({p.x, p.y, c.position().z});
}

void SmoothFollowCSharp::start() {
    target = vehicleEntry(vehicles, "vehicles");
}

void SmoothFollowCSharp::update() {
    platform::GameObject* t = target.get();
    if (!t) return;
    chaseStep(transform(), t->transform(), headingOf(t->transform()), distance, height,
              heightDamping, rotationDamping, engine().time().deltaTime());
}

void lerpcamera::update() {
    const float t = std::clamp(static_cast<float>(engine().time().time()) * speed, 0.0f, 1.0f);
    glm::quat a = from->transform().rotation();
    glm::quat b = to->transform().rotation();
    // A quaternion and its negative are the same rotation, but blending across opposite signs
    // would take the long way.
    if (glm::dot(a, b) < 0.0f) b = -b;  // blend the short way
    transform().setRotation(glm::normalize(a * (1.0f - t) + b * t));
}

}  // namespace game
