#pragma once
// The ridden bike as a replay sees it: its bodies (machine and rider) in the order of its tree,
// a hash of their poses and velocities, and their poses for a ghost.

#include <cstdint>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/physics/rigid_body.hpp"
#include "records/replay.hpp"

namespace game {

using BodyRefs = std::vector<platform::Ref<platform::RigidBody>>;

/// Every body under `vehicle` (itself included), depth first in the tree's order.
BodyRefs bikeBodies(const platform::GameObject& vehicle);

/// A hash of the bodies' world poses and velocities, bit for bit (a body gone counts as such).
std::uint64_t rideStateHash(const BodyRefs& bodies);

/// The bodies' world poses, appended to `into` (a body gone: where it was last).
void appendPoses(const BodyRefs& bodies, std::vector<PartPose>& into);

}  // namespace game
