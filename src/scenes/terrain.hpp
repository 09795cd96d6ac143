#pragma once
// Terrain for the riding scenes, from a list of track segments in the level data:
//   {"flat": 30}                     level ground, 30 m long (dirt unless "dirt": false)
//   {"ramp": 8, "rise": 1.5}         a slope rising 1.5 m over 8 m (a negative rise goes down)
//   {"gap": 5, "drop": 1}            nothing for 5 m; the track goes on 1 m lower
// Solid ground is tagged "ground" (the rider crashes on it); dirt is a thin trigger skin on top
// tagged "Ground" (the bike sprays dirt where it rides on it). The finish volume, tagged
// "Finish", stands at the end of the last segment.

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/scene.hpp"

namespace game {

struct TrackSegment {
    enum class Kind { Flat, Ramp, Gap };
    Kind kind = Kind::Flat;
    float length = 10.0f;
    float rise = 0.0f;  // ramp: height gained; gap: height lost (drop)
    bool dirt = true;
};

struct TrackDef {
    float startX = -15.0f;  // where the ground begins, behind the start pose
    std::vector<TrackSegment> segments;
    float runOut = 25.0f;  // flat ground after the finish
    glm::vec3 groundColor{0.42f, 0.32f, 0.22f};
    glm::vec3 rampColor{0.55f, 0.5f, 0.45f};
};

/// Reads the "track" array of a level file; JSON errors carry their path.
TrackDef readTrack(const nlohmann::json& track);

/// Height of the ground's top at x (the last height before a gap inside one).
float trackHeightAt(const TrackDef& track, float x);
/// The x where the finish stands.
float trackFinishX(const TrackDef& track);

/// Builds the terrain and the finish volume into `scene` under an object named "Terrain".
void buildTrack(platform::Scene& scene, const TrackDef& track);

}  // namespace game
