#pragma once
// The pieces the obstacle builder is made of, shared by obstacles.cpp, obstacle_joints.cpp and
// obstacle_rock.cpp; nothing else includes this.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/obstacles.hpp"

namespace game::obstacle_parts {

/// One obstacle being built: its definition and what it stands in.
struct Placed {
    platform::Scene& scene;
    const ObstacleDef& def;
    const TrackProfile& profile;
    const LevelTheme& theme;
};

/// What `o` is made of: its kind's surface and colour, unless the level gives its own.
Material materialOf(const ObstacleDef& o, const LevelTheme& theme);
void drawShape(platform::GameObject& o, platform::Primitive shape, glm::vec3 size,
               const Material& m);
/// A cylinder lying across the track (its axis along z), `size` (diameter, diameter, length).
void drawRoundAcross(Placed& p, platform::GameObject& o, glm::vec3 size, const Material& m);
/// A body on real physics that stays in the riding plane.
void makeLoose(platform::GameObject& o, float mass);
/// The highest ground between x0 and x1.
float groundUnder(const TrackProfile& profile, float x0, float x1);

/// Three crossed steel beams, standing on their ends.
void tankTrap(Placed& p, platform::GameObject& o, const Material& m);
/// A boulder of its own shape (the same for the same name and size), solid and drawn.
void rock(Placed& p, platform::GameObject& o, const Material& m);

/// A plank on a hinge over a pivot, its near end down.
void seesaw(Placed& p, platform::GameObject& parent, const std::string& name);
/// Planks hinged to each other and to a post at each end, sagging between them.
void bridge(Placed& p, platform::GameObject& parent, const std::string& name);
/// A deck that moves along its path and back, carrying what rides on it.
void platform(Placed& p, platform::GameObject& parent, const std::string& name);

}  // namespace game::obstacle_parts
