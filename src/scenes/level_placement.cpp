#include "scenes/level_placement.hpp"

#include <cmath>
#include <optional>

#include <fmt/format.h>

namespace game {

namespace {

using Kind = ObstacleDef::Kind;

// A thing resting on the ground may be this far off it (a log sunk a little, a crate on the
// crest of a hump it spans).
constexpr float kRestingTolerance = 0.15f;
// A bike standing at a pose reaches this far either way along the track (half its wheelbase and
// a tyre's radius).
constexpr float kBikeReach = 1.0f;

/// What the checks know of the track.
struct Ground {
    const TrackProfile profile;
    const std::vector<TrackGap> gaps;
    float start = 0.0f;
    float finish = 0.0f;

    explicit Ground(const TrackDef& track)
        : profile(trackProfile(track)), gaps(trackGaps(track)), start(track.startX) {
        finish = profile.finishX;
    }

    /// The gap x lies over, within `margin` of it.
    const TrackGap* gapAt(float x, float margin = 0.0f) const {
        for (const TrackGap& g : gaps)
            if (x > g.from - margin && x < g.to + margin) return &g;
        return nullptr;
    }
};

std::string gapText(const TrackGap& g) {
    return fmt::format("the gap from x {:.1f} to {:.1f} (segment {})", g.from, g.to, g.segment);
}

/// The middle of each piece of a row (one for a single obstacle or a stack).
std::vector<float> pieceMiddles(const ObstacleDef& d) {
    const float spacing = d.spacing.value_or(d.size.x);
    std::vector<float> out;
    for (int i = 0; i < std::max(1, d.count); ++i)
        out.push_back(d.x + spacing * static_cast<float>(i));
    return out;
}

bool besideTheTrack(const ObstacleDef& d) {
    return std::abs(d.z) - d.size.z * 0.5f >= kTrackHalfWidth;
}

/// "a crate" or "piece 2 of the row of crates".
std::string whatOf(const ObstacleDef& d, std::size_t piece) {
    const std::string kind = obstacleKindName(d.kind);
    if (d.count <= 1) return "this " + kind;
    return fmt::format("piece {} of this row of {}s", piece + 1, kind);
}

/// A piece standing in a gap: refused unless it rests on the floor at the pit's bottom.
std::optional<std::string> inGap(const Ground& g, const ObstacleDef& d, float x, float underside,
                                 const std::string& what) {
    const TrackGap* gap = g.gapAt(x);
    if (!gap) return std::nullopt;
    if (d.y && std::abs(underside - g.profile.floor) <= kRestingTolerance) return std::nullopt;
    return fmt::format(
        "{} stands in {}, over nothing: move it onto the ground, or give it y {:.1f} to "
        "stand on the floor of the pit",
        what, gapText(*gap), g.profile.floor);
}

std::optional<std::string> floating(float underside, float ground, const std::string& what) {
    if (underside - ground <= kRestingTolerance) return std::nullopt;
    return fmt::format(
        "{} floats {:.1f} m over the ground under it (its underside at {:.1f}, the ground at "
        "{:.1f}): leave out y and lift to stand it on the ground",
        what, underside - ground, underside, ground);
}

/// A piece of a simple kind (or a seesaw's foot), `halfWidth` either side of `x`.
std::optional<std::string> pieceFault(const Ground& g, const ObstacleDef& d, float x,
                                      float halfWidth, const std::string& what) {
    const float ground = profileHighestBetween(g.profile, x - halfWidth, x + halfWidth);
    const float underside = d.y.value_or(ground) + d.lift;
    if (auto fault = inGap(g, d, x, underside, what)) return fault;
    if (auto fault = floating(underside, ground, what)) return fault;
    if (besideTheTrack(d)) return std::nullopt;  // scenery may stand anywhere beside it
    if (x < g.start)
        return fmt::format("{} stands at x {:.1f}, before the track begins at {:.1f}", what, x,
                           g.start);
    if (x > g.finish)
        return fmt::format(
            "{} stands at x {:.1f}, past the finish at {:.1f}, where no ride meets it", what, x,
            g.finish);
    return std::nullopt;
}

/// A bridge hangs between its two ends: each on the ground, none over a gap.
std::optional<std::string> bridgeFault(const Ground& g, const ObstacleDef& d) {
    for (const float end : {d.x, d.x + d.length}) {
        const std::string what = fmt::format("the end of this bridge at x {:.1f}", end);
        if (const TrackGap* gap = g.gapAt(end))
            return fmt::format("{} hangs over {}: a bridge spans a gap from its lip to the far one",
                               what, gapText(*gap));
        const float ground = profileHeightAt(g.profile, end);
        if (auto fault = floating(d.y.value_or(ground) + d.lift, ground, what)) return fault;
    }
    if (d.x + d.length > g.finish)
        return fmt::format("this bridge reaches x {:.1f}, past the finish at {:.1f}",
                           d.x + d.length, g.finish);
    return std::nullopt;
}

std::optional<std::string> obstacleFault(const Ground& g, const ObstacleDef& d) {
    switch (d.kind) {
        case Kind::Bridge:
            return bridgeFault(g, d);
        case Kind::Platform:
            // A platform moves through the air by its path; it only has to be on the track.
            if (d.x > g.finish)
                return fmt::format("this platform stands past the finish at {:.1f}", g.finish);
            return std::nullopt;
        case Kind::Seesaw:
            return pieceFault(g, d, d.x, 0.3f, "this seesaw's pivot");
        default:
            break;
    }
    const std::vector<float> middles = pieceMiddles(d);
    for (std::size_t i = 0; i < middles.size(); ++i)
        if (auto fault = pieceFault(g, d, middles[i], d.size.x * 0.5f, whatOf(d, i))) return fault;
    return std::nullopt;
}

float alongOf(const Pose& p) {
    return p.alongTrack.value_or(p.position.x);
}

/// A place a bike or a gate stands: on the track, on ground, after the one before it.
std::optional<std::string> placeFault(const Ground& g, float x, float reach,
                                      const std::string& what, const std::optional<float>& before,
                                      const std::string& beforeWhat) {
    if (x < g.start)
        return fmt::format("{} stands at x {:.1f}, before the track begins at {:.1f}", what, x,
                           g.start);
    if (x >= g.finish)
        return fmt::format("{} stands at x {:.1f}, at or past the finish at {:.1f}", what, x,
                           g.finish);
    if (const TrackGap* gap = g.gapAt(x, reach))
        return fmt::format("{} at x {:.1f} stands in or at the edge of {}", what, x, gapText(*gap));
    if (before && x <= *before)
        return fmt::format(
            "{} at x {:.1f} comes before {} at x {:.1f}: they run in order along the "
            "track",
            what, x, beforeWhat, *before);
    return std::nullopt;
}

const char* kPoseNames[] = {"the start", "the restart at checkpoint 1",
                            "the restart at checkpoint 2", "the restart at checkpoint 3"};

void poseFaults(const Ground& g, const LevelData& level, std::vector<PlacementFault>& out) {
    std::optional<float> before;
    for (std::size_t i = 0; i < level.spawnPoints.size() && i < std::size(kPoseNames); ++i) {
        const float x = alongOf(level.spawnPoints[i]);
        const std::string beforeWhat = i > 0 ? kPoseNames[i - 1] : "";
        if (auto fault = placeFault(g, x, kBikeReach, kPoseNames[i], before, beforeWhat))
            out.push_back({fmt::format("/spawnPoints/{}", i), *fault});
        before = x;
    }
    before = level.spawnPoints.empty() ? std::nullopt
                                       : std::optional<float>(alongOf(level.spawnPoints[0]));
    std::string beforeWhat = "the start";
    for (std::size_t i = 0; i < level.checkpoints.size(); ++i) {
        const float x = level.checkpoints[i].x;
        const std::string what = fmt::format("checkpoint {}", i + 1);
        if (auto fault = placeFault(g, x, 0.0f, what, before, beforeWhat))
            out.push_back({fmt::format("/checkpoints/{}", i), *fault});
        before = x;
        beforeWhat = what;
    }
}

}  // namespace

std::vector<TrackGap> trackGaps(const TrackDef& track) {
    std::vector<TrackGap> out;
    float x = track.startX;
    for (std::size_t i = 0; i < track.segments.size(); ++i) {
        const TrackSegment& s = track.segments[i];
        if (s.kind == TrackSegment::Kind::Gap)
            out.push_back({.from = x, .to = x + s.length, .segment = static_cast<int>(i)});
        x += s.length;
    }
    return out;
}

std::vector<PlacementFault> placementFaults(const LevelData& level) {
    const Ground g(level.track);
    std::vector<PlacementFault> out;
    for (std::size_t i = 0; i < level.obstacles.size(); ++i)
        if (auto fault = obstacleFault(g, level.obstacles[i]))
            out.push_back({fmt::format("/obstacles/{}", i), *fault});
    poseFaults(g, level, out);
    return out;
}

}  // namespace game
