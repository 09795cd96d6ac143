#pragma once
// Terrain for the riding scenes: the profile of the ground a level is ridden on, from the list of
// track segments in its data file, one after the other from the start:
//
//   {"flat": 30}                        level ground, 30 m long
//   {"ramp": 8, "rise": 1.5}            a straight slope rising 1.5 m over 8 m (negative: down)
//   {"curve": 10, "rise": 3}            a slope that eases in and out (an S), 3 m up over 10 m
//   {"hill": 12, "height": 2}           a smooth hump 2 m high (negative: a hollow), back level
//   {"bumps": 12, "count": 4, "height": 0.5}   four rollers in a row
//   {"kicker": 4, "rise": 1.5}          a launch ramp that curves up steeper to its lip
//   {"step": 0.6}                       a sheer face 0.6 m up (negative: down)
//   {"drop": 2}                         a sheer drop of 2 m
//   {"stairs": 4, "height": 0.5, "tread": 2}   four steps of 0.5 m (negative: down), 2 m apart
//   {"gap": 5, "drop": 1}               nothing for 5 m: the track goes on 1 m lower
//   {"points": [[2, 0.5], [4, 0.4], [6, 1]], "smooth": true}   a profile of its own: points
//                                       (along, up) from the segment's start, straight lines
//                                       between them or, smooth, a curve through them
//
// Every segment may carry "name" (its pieces are named after it), "surface" and "color" (the
// theme's track by default) and "dirt" (whether the rear wheel sprays dirt on it; by default as
// its surface says: loose ground does). The finish stands at the end of the last segment; level
// ground runs on past it. Before the start lies a lead-in, closed by a barrier.
//
// What is built, under an object named "Terrain":
//   - the solid ground, tagged "ground" (the rider crashes on it): one convex piece per stretch of
//     the profile, reaching from the top down to the world's floor, wider than the track so a
//     crashed bike lands on something; dirt is a thin trigger skin on top tagged "Ground" (the
//     bike sprays dirt where its ground probe sees it);
//   - the drawn ground: the track's top, the land either side of it, the earth below down to the
//     floor (cliffs and pit walls), and the floor itself;
//   - the world's floor, tagged "ground", under the whole level, and over it a fall zone (a
//     trigger tagged "ground" the rider's sensors reach when the bike lands in a pit), so a fall
//     off the world ends as a crash;
//   - a barrier behind the start and one past the run-out, so the bike cannot leave the world;
//   - the finish volume, tagged "Finish", with its banner.

#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <nlohmann/json_fwd.hpp>

#include "platform/core/scene.hpp"
#include "platform/render/surface.hpp"
#include "scenes/level_theme.hpp"

namespace game {

/// The track's band either side of the riding line, across the riding plane (z); the camera
/// rides on the side below 0.
inline constexpr float kTrackHalfWidth = 2.5f;

struct TrackSegment {
    enum class Kind { Flat, Ramp, Gap, Curve, Hill, Bumps, Kicker, Step, Drop, Stairs, Points };
    Kind kind = Kind::Flat;
    float length = 10.0f;        // along the track (steps and drops: 0)
    float rise = 0.0f;           // height at its end over its start (a gap: minus its drop)
    std::optional<bool> dirt{};  // unset: as its surface says
    std::string name{};          // empty: its pieces are named by its place in the list
    float height = 0.0f;         // hill, bumps: the top over the ends; stairs: each step's rise
    int count = 1;               // bumps, stairs
    float tread = 0.0f;          // stairs: the flat after each step
    std::vector<glm::vec2> points{};             // points: (along, up) from the segment's start
    bool smooth = false;                         // points: a curve through them
    std::optional<platform::Surface> surface{};  // unset: the theme's track
    std::optional<Tint> color{};                 // unset: the theme's track
};

struct TrackDef {
    float startX = -15.0f;  // where the ground begins, behind the start pose
    std::vector<TrackSegment> segments;
    float runOut = 25.0f;  // level ground after the finish
    /// The height of the world's floor (the bottom of pits); unset: 6 m under the lowest ground.
    std::optional<float> floor;
};

/// The ground's top as a line in the riding plane (x along the track, y up), in runs of
/// unbroken ground: a gap ends one run and starts the next. A sheer face is an edge whose two
/// ends have the same x.
struct ProfileRun {
    std::vector<glm::vec2> points;
    std::vector<int> edgeSegment{};  // edge i (points i to i+1) belongs to this segment; -1 the
                                     // lead-in and the run-out
};

struct TrackProfile {
    std::vector<ProfileRun> runs;
    float finishX = 0.0f;
    float finishY = 0.0f;
    float lowest = 0.0f;  // the lowest and highest top
    float highest = 0.0f;
    float floor = 0.0f;  // the world's floor
};

/// The key that names a segment's kind in a level file ("flat", "drop", ...).
const char* segmentKindName(TrackSegment::Kind kind);

/// Reads the "track" array of a level file; JSON errors carry their path.
TrackDef readTrack(const nlohmann::json& track);

/// The profile of the track's segments.
TrackProfile trackProfile(const TrackDef& track);

/// Height of the ground's top at x (the highest at a sheer face; inside a gap, the last height
/// before it).
float trackHeightAt(const TrackDef& track, float x);
float profileHeightAt(const TrackProfile& profile, float x);
/// The highest ground's top from x0 to x1 (what a thing that wide rests on).
float profileHighestBetween(const TrackProfile& profile, float x0, float x1);
/// The x where the finish stands.
float trackFinishX(const TrackDef& track);

/// The clearance the fall zone needs under the lowest ground: a rider's head on the track must
/// never reach it.
constexpr float kFallZoneClearance = 2.4f;
/// The least depth of the floor under the lowest ground.
constexpr float kMinFloorDepth = 4.5f;

/// Builds the terrain, the world under it, the barriers and the finish volume into `scene` under
/// an object named "Terrain", drawn in `theme`.
void buildTrack(platform::Scene& scene, const TrackDef& track, const LevelTheme& theme = {});

}  // namespace game
