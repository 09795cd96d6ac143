// The track's segments as a profile: the line of the ground's top, sampled finely enough on
// curves that the pieces built from it ride smoothly, in runs broken by the gaps.

#include <algorithm>
#include <cmath>
#include <limits>

#include "scenes/terrain.hpp"

namespace game {

namespace {

using Kind = TrackSegment::Kind;

constexpr float kPi = 3.14159265358979f;
constexpr float kFloorDepth = 6.0f;  // the floor under the lowest ground, unless the level says

int samples(float length, float step, int least) {
    return std::max(least, static_cast<int>(std::ceil(length / step)));
}

/// Points through (0, 0) and `points`, a Catmull-Rom curve between each pair, about every 0.3 m.
std::vector<glm::vec2> smoothThrough(const std::vector<glm::vec2>& points) {
    std::vector<glm::vec2> p{{0.0f, 0.0f}};
    p.insert(p.end(), points.begin(), points.end());
    std::vector<glm::vec2> out;
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        const glm::vec2 p0 = i == 0 ? p[i] : p[i - 1];
        const glm::vec2 p1 = p[i], p2 = p[i + 1];
        const glm::vec2 p3 = i + 2 < p.size() ? p[i + 2] : p[i + 1];
        const int n = samples(glm::distance(p1, p2), 0.3f, 1);
        for (int k = 1; k <= n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            const float t2 = t * t, t3 = t2 * t;
            glm::vec2 q = 0.5f * ((2.0f * p1) + (-p0 + p2) * t +
                                  (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * t2 +
                                  (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * t3);
            // The curve may not run backwards between two points that go forwards.
            q.x = std::clamp(q.x, out.empty() ? 0.0f : out.back().x, p2.x);
            out.push_back(k == n ? p2 : q);
        }
    }
    return out;
}

/// The segment's shape after its start, as points relative to the start.
std::vector<glm::vec2> shapeOf(const TrackSegment& s) {
    std::vector<glm::vec2> out;
    auto sampled = [&](float step, int least, auto&& y) {
        const int n = samples(s.length, step, least);
        for (int k = 1; k <= n; ++k) {
            const float t = static_cast<float>(k) / static_cast<float>(n);
            out.push_back({s.length * t, y(t)});
        }
    };
    switch (s.kind) {
        case Kind::Flat:
        case Kind::Ramp:
            out.push_back({s.length, s.rise});
            break;
        case Kind::Curve:
            sampled(0.5f, 4, [&](float t) { return s.rise * t * t * (3.0f - 2.0f * t); });
            break;
        case Kind::Hill:
            sampled(0.4f, 8,
                    [&](float t) { return s.height * 0.5f * (1.0f - std::cos(2 * kPi * t)); });
            break;
        case Kind::Bumps: {
            const float n = static_cast<float>(s.count);
            sampled(0.3f, 6 * s.count,
                    [&](float t) { return s.height * 0.5f * (1.0f - std::cos(2 * kPi * n * t)); });
            break;
        }
        case Kind::Kicker:
            sampled(0.3f, 6, [&](float t) { return s.rise * t * t; });
            break;
        case Kind::Step:
        case Kind::Drop:
            out.push_back({0.0f, s.rise});
            break;
        case Kind::Stairs:
            for (int i = 1; i <= s.count; ++i) {
                const float x = s.tread * static_cast<float>(i - 1);
                const float y = s.height * static_cast<float>(i);
                out.push_back({x, y});
                out.push_back({x + s.tread, y});
            }
            break;
        case Kind::Points:
            out = s.smooth ? smoothThrough(s.points) : s.points;
            break;
        case Kind::Gap:
            break;
    }
    return out;
}

void extend(ProfileRun& run, glm::vec2 at, const std::vector<glm::vec2>& shape, int segment) {
    for (const glm::vec2& p : shape) {
        const glm::vec2 q = at + p;
        if (q == run.points.back()) continue;  // a zero-length edge says nothing
        run.points.push_back(q);
        run.edgeSegment.push_back(segment);
    }
}

}  // namespace

TrackProfile trackProfile(const TrackDef& track) {
    TrackProfile profile;
    glm::vec2 at{track.startX, 0.0f};
    profile.runs.push_back({.points = {at}, .edgeSegment = {}});
    for (std::size_t i = 0; i < track.segments.size(); ++i) {
        const TrackSegment& s = track.segments[i];
        if (s.kind == Kind::Gap) {
            at += glm::vec2(s.length, s.rise);
            profile.runs.push_back({.points = {at}, .edgeSegment = {}});
            continue;
        }
        extend(profile.runs.back(), at, shapeOf(s), static_cast<int>(i));
        at = profile.runs.back().points.back();
    }
    profile.finishX = at.x;
    profile.finishY = at.y;
    extend(profile.runs.back(), at, {{track.runOut, 0.0f}}, -1);
    // A gap at the very end leaves a run of one point: it still gets the run-out above, so every
    // run has at least one edge, except a first run a gap starts at once.
    std::erase_if(profile.runs, [](const ProfileRun& r) { return r.points.size() < 2; });

    profile.lowest = std::numeric_limits<float>::max();
    profile.highest = std::numeric_limits<float>::lowest();
    for (const ProfileRun& r : profile.runs)
        for (const glm::vec2& p : r.points) {
            profile.lowest = std::min(profile.lowest, p.y);
            profile.highest = std::max(profile.highest, p.y);
        }
    profile.floor = track.floor.value_or(profile.lowest - kFloorDepth);
    return profile;
}

float profileHeightAt(const TrackProfile& profile, float x) {
    if (profile.runs.empty()) return 0.0f;
    if (x <= profile.runs.front().points.front().x) return profile.runs.front().points.front().y;
    float before = profile.runs.front().points.front().y;  // the last height left behind
    for (const ProfileRun& run : profile.runs) {
        if (x < run.points.front().x) return before;  // in the gap before this run
        if (x <= run.points.back().x) {
            float best = std::numeric_limits<float>::lowest();
            for (std::size_t i = 0; i + 1 < run.points.size(); ++i) {
                const glm::vec2 a = run.points[i], b = run.points[i + 1];
                if (x < a.x || x > b.x) continue;
                const float y =
                    b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : std::max(a.y, b.y);
                best = std::max(best, y);
            }
            return best;
        }
        before = run.points.back().y;
    }
    return before;
}

float profileHighestBetween(const TrackProfile& profile, float x0, float x1) {
    float top = profileHeightAt(profile, x0);
    for (float x = x0; x < x1; x += 0.25f) top = std::max(top, profileHeightAt(profile, x));
    return std::max(top, profileHeightAt(profile, x1));
}

float trackHeightAt(const TrackDef& track, float x) {
    return profileHeightAt(trackProfile(track), x);
}

float trackFinishX(const TrackDef& track) {
    return trackProfile(track).finishX;
}

}  // namespace game
