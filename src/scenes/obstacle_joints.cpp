// The obstacles that move on joints or a path: the seesaw, the swinging bridge and the moving
// platform.

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "levels/moving_platform.hpp"
#include "platform/physics/physics.hpp"
#include "scenes/obstacle_parts.hpp"

namespace game::obstacle_parts {

using platform::GameObject;
using platform::Primitive;

namespace {

// Builds the obstacles whose parts move on joints or along a path. The seesaw and the bridge share
// plank(), which makes a loose body placed by its top surface, and hingeAt(), which then pins that
// body to the world or to the plank before it. The platform has no joint: its kinematic deck is
// given stops and timing, and the mover works out where it stands. Heights come from the
// obstacle's own y or else from the track profile, plus lift.
const glm::vec3 kZ{0.0f, 0.0f, 1.0f};

/// A post standing beside the riding line, solid and drawn.
void post(Placed& p, GameObject& parent, const std::string& name, glm::vec3 foot, float height,
          const Material& m) {
    GameObject& o = p.scene.createObject(name, &parent);
    o.tag = "ground";
    o.transform().setLocalPosition(foot + glm::vec3(0.0f, height * 0.5f, 0.0f));
    const glm::vec3 size{0.2f, height, 0.2f};
    o.addComponent<platform::BoxCollider>().size = size;
    drawShape(o, Primitive::Box, size, m);
}

/// A plank on real physics, its top's middle at `top`, turned `angle` radians about z.
GameObject& plank(Placed& p, GameObject& parent, const std::string& name, glm::vec3 top,
                  float angle, glm::vec3 size, float mass, const Material& m) {
    GameObject& o = p.scene.createObject(name, &parent);
    o.tag = "ground";
    const glm::quat turn = glm::angleAxis(angle, kZ);
    // The box is centred on the object, so its middle lies half a thickness below the top along
    // the plank's own tilted up axis; a plain vertical offset would move the top off `top` once
    // the plank is turned.
    o.transform().setLocalPosition(top - turn * glm::vec3(0.0f, size.y * 0.5f, 0.0f));
    o.transform().setLocalRotation(turn);
    auto& box = o.addComponent<platform::BoxCollider>();
    box.size = size;
    box.friction = gripOf(m.surface);
    drawShape(o, Primitive::Box, size, m);
    makeLoose(o, mass);
    return o;
}

/// A hinge about z through the point `local` of `o` (in its own space), to `other` or the world.
platform::HingeJoint& hingeAt(GameObject& o, glm::vec3 local, GameObject* other) {
    auto& j = o.addComponent<platform::HingeJoint>();
    // `other` must have its RigidBody by now, which plank() gives it through makeLoose; with null
    // the hinge holds to the world.
    if (other) j.connectedBody = platform::Ref(other->getComponent<platform::RigidBody>());
    j.anchor = local;
    j.axis = kZ;
    j.secondaryAxis = {1.0f, 0.0f, 0.0f};
    return j;
}

}  // namespace

void seesaw(Placed& p, GameObject& parent, const std::string& name) {
    const ObstacleDef& d = p.def;
    const Material m = materialOf(d, p.theme);
    const float ground = d.y.value_or(groundUnder(p.profile, d.x - 0.3f, d.x + 0.3f)) + d.lift;
    const glm::vec3 hinge{d.x, ground + d.pivot, d.z};
    // The pivot: a block under the plank's middle.
    GameObject& pivot = p.scene.createObject(name + "Pivot", &parent);
    pivot.tag = "ground";
    pivot.transform().setLocalPosition({d.x, ground + (d.pivot - 0.02f) * 0.5f, d.z});
    const glm::vec3 pivotSize{0.4f, d.pivot - 0.02f, d.size.z * 0.8f};
    pivot.addComponent<platform::BoxCollider>().size = pivotSize;
    drawShape(pivot, Primitive::Box, pivotSize, {platform::Surface::Rust, {0.4f, 0.3f, 0.22f}});
    // The plank starts with its near end down on the ground, as far as its limit lets it.
    const float half = d.size.x * 0.5f;
    // The angle at which the top's near edge, half a length from the hinge, has dropped by the
    // pivot's height; the min keeps asin in range when the pivot is taller than half the plank.
    const float resting = std::asin(std::min(1.0f, d.pivot / half));
    const float start = std::min(glm::radians(d.limit), resting);
    GameObject& board = plank(p, parent, name, hinge, start, d.size, d.mass, m);
    auto& j = hingeAt(board, {0.0f, d.size.y * 0.5f, 0.0f}, nullptr);
    const float startDeg = glm::degrees(start);
    // The range is shifted by the starting tilt, so it counts from the pose the plank is built in.
    // With limit 14, length 6 and pivot 0.8, resting is about 15.5 degrees, start is 14 and the
    // range becomes -28 to 0.
    j.limits = platform::JointLimits{-d.limit - startDeg, d.limit - startDeg};
}

void bridge(Placed& p, GameObject& parent, const std::string& name) {
    const ObstacleDef& d = p.def;
    const Material m = materialOf(d, p.theme);
    const float x1 = d.x + d.length;
    const glm::vec2 a{d.x, d.y.value_or(profileHeightAt(p.profile, d.x)) + d.lift};
    const glm::vec2 b{x1, d.y.value_or(profileHeightAt(p.profile, x1)) + d.lift};
    // The planks' top edges lie on a parabola that sags `sag` below the line between the posts.
    auto at = [&](int k) {
        const float u = static_cast<float>(k) / static_cast<float>(d.planks);
        // u * (1 - u) peaks at 0.25 in the middle, so the factor 4 makes the dip there exactly
        // `sag`, and zero at both ends.
        return glm::mix(a, b, u) - glm::vec2(0.0f, 4.0f * d.sag * u * (1.0f - u));
    };
    GameObject* before = nullptr;
    for (int k = 0; k < d.planks; ++k) {
        const glm::vec2 p0 = at(k), p1 = at(k + 1);
        const float span = glm::distance(p0, p1);
        const glm::vec3 size{std::max(0.1f, span - 0.04f), d.size.y, d.size.z};
        const glm::vec2 mid = (p0 + p1) * 0.5f;
        const float angle = std::atan2(p1.y - p0.y, p1.x - p0.x);
        GameObject& board = plank(p, parent, fmt::format("{}.{}", name, k), {mid.x, mid.y, d.z},
                                  angle, size, d.mass, m);
        // The hinge sits at half the span, not half the plank, which is cut 0.04 shorter to leave
        // a gap, so it falls on the curve point p0 that both neighbours share. The first plank has
        // no `before` and is pinned to the world.
        hingeAt(board, {-span * 0.5f, d.size.y * 0.5f, 0.0f}, before);
        // The far end is held by the world as well; the posts are solid and drawn but carry no
        // joint.
        if (k == d.planks - 1) hingeAt(board, {span * 0.5f, d.size.y * 0.5f, 0.0f}, nullptr);
        before = &board;
    }
    const Material wood{platform::Surface::Wood, m.color * 0.7f};
    int n = 0;
    for (float side : {-1.0f, 1.0f}) {
        const float z = d.z + side * (d.size.z * 0.5f + 0.15f);
        for (const glm::vec2& end : {a, b})
            post(p, parent, fmt::format("{}Post{}", name, n++), {end.x, end.y - 0.3f, z}, 1.5f,
                 wood);
    }
}

void platform(Placed& p, GameObject& parent, const std::string& name) {
    const ObstacleDef& d = p.def;
    const Material m = materialOf(d, p.theme);
    const float base =
        d.y.value_or(groundUnder(p.profile, d.x - d.size.x * 0.5f, d.x + d.size.x * 0.5f)) + d.lift;
    const glm::vec3 home{d.x, base + d.size.y * 0.5f, d.z};
    GameObject& deck = p.scene.createObject(name, &parent);
    deck.tag = "ground";
    deck.transform().setLocalPosition(home);
    auto& box = deck.addComponent<platform::BoxCollider>();
    box.size = d.size;
    box.friction = gripOf(m.surface);
    drawShape(deck, Primitive::Box, d.size, m);
    deck.addComponent<platform::RigidBody>().isKinematic = true;
    auto& mover = deck.addComponent<MovingPlatform>();
    for (const glm::vec2& offset : d.path) mover.stops.push_back(home + glm::vec3(offset, 0.0f));
    mover.period = d.period;
    mover.pause = d.pause;
    mover.phase = d.phase;
    // Comes after the stops and timing are filled in, because the mover's answer depends on them;
    // it replaces `home`, so the deck starts where its phase puts it.
    deck.transform().setLocalPosition(mover.positionAt(0.0));
}

}  // namespace game::obstacle_parts
