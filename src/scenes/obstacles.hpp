#pragma once
// Obstacles on and beside a level's track, as its data file's "obstacles" list gives them, one
// object each, placed by where along the track they stand:
//
//   {"kind": "log", "x": 40}                             a log across the track, on the ground
//   {"kind": "crate", "name": "Loose", "x": 55, "dynamic": true, "mass": 15}
//   {"kind": "container", "x": 80, "stack": 2, "color": "paint"}
//   {"kind": "seesaw", "x": 100, "size": [6, 0.2, 2], "pivot": 0.8}
//   {"kind": "bridge", "x": 120, "length": 10, "planks": 10, "sag": 0.3}
//   {"kind": "platform", "x": 140, "path": [[0, 0], [0, 3]], "period": 6}
//
// Static kinds: log, pipe, tyre, crate, container, block (concrete), tanktrap, rock, barrel;
// scenery beside the track: tree, building, tower. On real physics: any of log, pipe, tyre,
// crate, barrel and rock with "dynamic": true (loose, they roll and slide), the plank (always
// loose: it tips), the seesaw (a plank on a hinge over its pivot), the bridge (planks hinged to
// each other and to posts at both ends, sagging), the platform (kinematic: it follows its path,
// carrying what rides on it). Loose pieces stay in the riding plane, as the bike does.
//
// Every obstacle may give: "name"; "x" (required: its middle along the track; a bridge's start);
// "y" (the height of its underside; by default it stands on the ground under it) and "lift" (raised
// this far more); "z" (across the track, 0 the riding line); "angle" (degrees, its front end up);
// "size" ([along, up, across]; round things take their diameter from the first); "surface" and
// "color" (a palette name of the theme or [r, g, b]); "count" and "spacing" (a row of them along
// the track) and "stack" (piled up). Every solid piece is tagged "ground": the rider crashes on it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/scene.hpp"
#include "platform/render/surface.hpp"
#include "scenes/level_theme.hpp"
#include "scenes/terrain.hpp"

namespace game {

struct ObstacleDef {
    enum class Kind {
        Log,
        Pipe,
        Tyre,
        Crate,
        Container,
        Block,
        TankTrap,
        Rock,
        Barrel,
        Seesaw,
        Bridge,
        Plank,
        Platform,
        Tree,
        Building,
        Tower,
    };
    Kind kind = Kind::Crate;
    std::string name;  // empty: named by its kind and place in the list
    float x = 0.0f;
    std::optional<float> y;
    float lift = 0.0f;
    float z = 0.0f;
    float angle = 0.0f;
    glm::vec3 size{1.0f};  // the kind's own unless given
    bool dynamic = false;
    float mass = 15.0f;  // kg, on real physics
    std::optional<platform::Surface> surface;
    std::optional<Tint> color;
    int count = 1;
    std::optional<float> spacing;  // unset: side by side
    int stack = 1;
    bool upright = false;  // a barrel standing on its end
    // seesaw
    float pivot = 0.7f;   // the pivot's height
    float limit = 14.0f;  // degrees the plank tips either way from level
    // bridge
    float length = 8.0f;
    int planks = 8;
    float sag = 0.3f;
    // platform: offsets from its place, visited in turn and back
    std::vector<glm::vec2> path;
    float period = 6.0f;  // seconds there and back
    float phase = 0.0f;   // where in its round it starts, 0 to 1
    float pause = 0.5f;   // seconds it stands at each end
};

/// The data name of a kind ("log", "tanktrap", ...), and the kind of a data name.
const char* obstacleKindName(ObstacleDef::Kind kind);
std::optional<ObstacleDef::Kind> obstacleKindNamed(std::string_view name);
/// An obstacle of `kind` as a file that gives only its kind makes it: the kind's own size and
/// mass, everything else the defaults.
ObstacleDef defaultObstacle(ObstacleDef::Kind kind);

/// The height of one piece of an obstacle: round kinds stand as tall as they are wide.
float obstaclePieceHeight(const ObstacleDef& d);

/// Reads the "obstacles" array of a level file; JSON errors carry their path.
void readObstacles(const nlohmann::json& j, std::vector<ObstacleDef>& out);

/// Builds every obstacle into `scene` under an object named "Obstacles", standing on the ground
/// of `profile`, drawn in `theme`.
void buildObstacles(platform::Scene& scene, const std::vector<ObstacleDef>& obstacles,
                    const TrackProfile& profile, const LevelTheme& theme);

}  // namespace game
