#pragma once
// Drawn poses: where a moving body is drawn between two fixed steps.
//
// Physics runs in fixed steps of 0.02 s of game time, frames come at the display's pace: at 60
// frames a second some frames see no step, and in slow motion (a time scale of 0.2) a body moves
// only every fifth frame. Drawn where its last step left it, it would stutter. So the physics
// world records, after each step, where each of its moving bodies went into the step and where
// it came out, and the renderer draws each body (and everything under it) between the two, by the
// fraction of a step that the frame's game time has gone past the last one. The drawn picture
// trails the simulation by at most one step.
//
// Only the picture moves this way: Transforms keep the stepped poses, so physics, game code and
// tests stay fixed-step and deterministic. A body that game code moved after its last step (a
// respawn, a teleport) is drawn where it is, never swept across.

#include <cstdint>
#include <unordered_map>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/scene.hpp"

namespace platform {

class Transform;

/// A position and rotation in the world, without scale.
struct RigidPose {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

/// A scene's record of its moving bodies at the last step. Filled by the physics world; read
/// through drawnWorldMatrix. It is a scene system only to live and go with its scene: its fixed
/// step does nothing.
class DrawnPoses final : public SceneSystem {
  public:
    /// The scene's record, made on first use.
    static DrawnPoses& of(Scene& scene);
    /// The scene's record, or nullptr when nothing in it was ever recorded.
    static const DrawnPoses* find(const Scene& scene);

    void fixedStep(float) override {}

    /// A new step's record begins: bodies recorded for the step before no longer count.
    void beginStep() { entries_.clear(); }
    /// The body on `object` went into this step at `before` and came out of it at `after` (the
    /// pose its Transform now holds).
    void record(const GameObject& object, const RigidPose& before, const RigidPose& after);

    /// `t`'s world matrix drawn `fraction` (0 to 1) of the way from the last step's start to its
    /// end: moved with the nearest body at or above it. Anything not under a recorded body, or
    /// under one moved since the step, is its plain localToWorld.
    glm::mat4 worldMatrix(const Transform& t, float fraction) const;

    std::size_t size() const { return entries_.size(); }

  private:
    struct Entry {
        RigidPose before, after;
    };
    std::unordered_map<std::uint64_t, Entry> entries_;  // by the body object's serial
};

/// The world matrix `t` is drawn with in this frame (the renderer's one call).
glm::mat4 drawnWorldMatrix(const Transform& t);
/// Where `t` is drawn in this frame (what a camera following it should look at).
glm::vec3 drawnPosition(const Transform& t);

}  // namespace platform
