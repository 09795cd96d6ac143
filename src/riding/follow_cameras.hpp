#pragma once
// The riding cameras: the damped 3D chase camera, the side-view camera, a second chase camera
// run in the frame step, and a camera that turns from one orientation to another in the first
// seconds of play.

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"

namespace game {

using ObjectRef = platform::Ref<platform::GameObject>;

/// One step of the chase law shared by the two chase cameras: damped heading and height, placed
/// `distance` behind the target along the heading, looking at it.
void chaseStep(platform::Transform& camera, const platform::Transform& target, float wantedHeading,
               float distance, float height, float heightDamping, float rotationDamping, float dt);

/// Heading of a rotation about the vertical axis, in degrees (0 = facing +z, 90 = facing +x).
float headingOf(const platform::Transform& transform);

/// The 3D chase camera on the main camera, run after the frame's other steps.
class SmoothFollow : public platform::Behaviour<SmoothFollow> {
  public:
    ObjectRef target;
    float distance = 10.0f;
    float height = 5.0f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    float Angley = 10.0f;
    std::vector<ObjectRef> BikeTarget;  // entry n-1 for vehicle n

    void start() override;
    void lateUpdate() override;
};

/// The side-view camera: copies the target's x and y, keeps its own depth.
class CameraFollow2D : public platform::Behaviour<CameraFollow2D> {
  public:
    ObjectRef target;
    ObjectRef cam;

    void start() override;
    void update() override;
};

/// A second chase camera, without the heading offset, run in the frame step.
class SmoothFollowCSharp : public platform::Behaviour<SmoothFollowCSharp> {
  public:
    ObjectRef target;
    float distance = 6.0f;
    float height = 1.5f;
    float heightDamping = 2.0f;
    float rotationDamping = 3.0f;
    std::vector<ObjectRef> vehicles;

    void start() override;
    void update() override;
};

/// Turns its object from `from`'s to `to`'s orientation over the first 1/speed seconds of play.
class lerpcamera : public platform::Behaviour<lerpcamera> {
  public:
    ObjectRef from;
    ObjectRef to;
    float speed = 0.1f;

    void update() override;
};

}  // namespace game
