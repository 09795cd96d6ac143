// Reading a level's track segments: one field list per kind of segment, the key that names the
// kind holding its length (or its height, for steps and drops; its count, for stairs).

#include "scenes/terrain.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <nlohmann/json.hpp>

#include "platform/data/json_fields.hpp"

namespace game {

namespace {

using Kind = TrackSegment::Kind;
using platform::data::field;
using platform::data::FieldFault;
using platform::data::nested;
using platform::data::Range;
using platform::data::required;

// A level runs a few hundred metres; these keep a typo (a flat of 1e6) from building millions
// of ground pieces.
constexpr Range kFlatLength{0.5, 1000.0};
// Shared by ramp, curve, hill, bumps and kicker. Stairs and points have no length key of their
// own, so this range does not bound them.
constexpr Range kShapeLength{0.5, 200.0};
constexpr Range kGapLength{0.5, 50.0};
constexpr Range kHeight{-50.0, 50.0};
constexpr Range kFace{-20.0, 20.0};  // a sheer face, up or down
// Positive only, since readOne turns the sign round: 2 in the file becomes a rise of -2, and a
// negative value would turn the drop into a step up.
constexpr Range kDropHeight{0.05, 20.0};
constexpr Range kCount{1.0, 50.0};
constexpr Range kTread{0.3, 50.0};
constexpr float kMaxTrackLength = 5000.0f;
// The message in readTrack spells out this 500, and the one in readPoints the 200 of kMaxPoints,
// so number and text have to change together.
constexpr std::size_t kMaxSegments = 500;
constexpr std::size_t kMaxPoints = 200;

// Checks a name that is given: "" is refused, while a segment without the key keeps its empty name
// and nameOf falls back to "Piece" and its index. A dot inside a name could clash with the one
// solidGround puts before the number of a repeated name, as in "hill.1".
void readName(const nlohmann::json& j, std::string& out) {
    platform::data::detail::readValue(j, out);
    if (out.empty() || out.size() > 40 || out.find_first_of(" ./\\") != std::string::npos)
        throw nlohmann::json::other_error::create(
            501, "a name is 1 to 40 characters without spaces, dots or slashes", &j);
}
// An explicit false has to stay distinct from no key at all: sprays() takes a set value as it
// stands and asks the surface only when this is unset.
void readDirt(const nlohmann::json& j, std::optional<bool>& out) {
    bool dirt = false;
    platform::data::detail::readValue(j, dirt);
    out = dirt;
}
void readSurfaceOpt(const nlohmann::json& j, std::optional<platform::Surface>& out) {
    platform::Surface s{};
    readSurface(j, s);
    out = s;
}
void readTintOpt(const nlohmann::json& j, std::optional<Tint>& out) {
    Tint t;
    readTint(j, t);
    out = t;
}
// Appends to `out`, so it counts on the empty list of a fresh segment. Refusing an empty array
// here is what lets readOne call points.back().
void readPoints(const nlohmann::json& j, std::vector<glm::vec2>& out) {
    if (!j.is_array() || j.empty() || j.size() > kMaxPoints)
        throw nlohmann::json::type_error::create(302, "points must list 1 to 200 [along, up]", &j);
    // Starting from 0 keeps the first point from lying behind the segment's start.
    float last = 0.0f;
    for (const auto& p : j) {
        if (!p.is_array() || p.size() != 2)
            throw nlohmann::json::type_error::create(302, "a point is [along, up]", &p);
        glm::vec2 v{0.0f};
        platform::data::detail::readValue(p[0], v.x);
        platform::data::detail::readValue(p[1], v.y);
        // An equal x passes, which is how a profile gets a sheer face: [2, 0] followed by [2, 1]
        // is a wall 1 m high.
        if (v.x < last || v.x > 200.0f)
            throw nlohmann::json::other_error::create(
                501, "points run forwards: each one at or past the one before, within 200 m", &p);
        if (std::abs(v.y) > 50.0f)
            throw nlohmann::json::other_error::create(501, "a point lies within 50 m up or down",
                                                      &p);
        last = v.x;
        out.push_back(v);
    }
}

// What every kind of segment may carry besides its own keys.
const auto kCommonFields =
    std::make_tuple(nested("name", &TrackSegment::name, readName, false),
                    nested("dirt", &TrackSegment::dirt, readDirt, false),
                    nested("surface", &TrackSegment::surface, readSurfaceOpt, false),
                    nested("color", &TrackSegment::color, readTintOpt, false));

template <class... Own>
auto segmentFields(Own... own) {
    // Copies kCommonFields into each table, so that tuple must be defined above the tables in this
    // file: namespace-scope objects that need run-time initialisation get it in order of
    // definition.
    return std::tuple_cat(std::make_tuple(own...), kCommonFields);
}

const auto kFlatFields = segmentFields(required("flat", &TrackSegment::length, kFlatLength));
const auto kRampFields = segmentFields(required("ramp", &TrackSegment::length, kShapeLength),
                                       required("rise", &TrackSegment::rise, kHeight));
const auto kCurveFields = segmentFields(required("curve", &TrackSegment::length, kShapeLength),
                                        required("rise", &TrackSegment::rise, kHeight));
const auto kHillFields = segmentFields(required("hill", &TrackSegment::length, kShapeLength),
                                       required("height", &TrackSegment::height, kHeight));
// The count may be left out and then stays at the struct's default of 1, a single bump.
const auto kBumpsFields = segmentFields(required("bumps", &TrackSegment::length, kShapeLength),
                                        field("count", &TrackSegment::count, kCount),
                                        required("height", &TrackSegment::height, kHeight));
const auto kKickerFields = segmentFields(required("kicker", &TrackSegment::length, kShapeLength),
                                         required("rise", &TrackSegment::rise, kHeight));
const auto kStepFields = segmentFields(required("step", &TrackSegment::rise, kFace));
// A drop's height is read into `rise` and turned round after; so is a gap's.
const auto kDropFields = segmentFields(required("drop", &TrackSegment::rise, kDropHeight));
const auto kStairsFields = segmentFields(required("stairs", &TrackSegment::count, kCount),
                                         required("height", &TrackSegment::height, kFace),
                                         required("tread", &TrackSegment::tread, kTread));
// The range takes both signs: a drop of -2 ends as a rise of 2, so the track goes on higher after
// the gap.
const auto kGapFields = segmentFields(required("gap", &TrackSegment::length, kGapLength),
                                      field("drop", &TrackSegment::rise, kHeight));
const auto kPointsFields = segmentFields(nested("points", &TrackSegment::points, readPoints, true),
                                         field("smooth", &TrackSegment::smooth));

// `segment` arrives with its kind set and is filled in from `j`; optional keys that are missing
// leave its starting values alone.
template <class Fields>
TrackSegment readSegment(const nlohmann::json& j, TrackSegment segment, const Fields& fields) {
    platform::data::readFields(j, segment, fields, [&](const TrackSegment& s) {
        platform::data::checkRanges(s, fields);
        // A rule across two fields, which no single range can express: 4 bumps over 3 m are
        // refused, over 4 m they pass.
        if (s.kind == Kind::Bumps && s.length < 1.0f * static_cast<float>(s.count))
            throw FieldFault("count", "bumps need at least 1 m each");
    });
    return segment;
}

/// A segment names one shape; one that names two (a flat and a ramp in one) is refused naming
/// both, rather than reading as the first and calling the second an unknown key.
void checkOneShape(const nlohmann::json& s) {
    // Anything but an object passes here and is refused by the last throw in readOne.
    if (!s.is_object()) return;
    std::vector<std::string> shapes;
    // Has to match the keys readOne tests for; a kind left out of this list would not be noticed
    // beside another shape.
    for (const char* key : {"flat", "ramp", "curve", "hill", "bumps", "kicker", "step", "drop",
                            "stairs", "gap", "points"})
        if (s.contains(key)) shapes.emplace_back(key);
    // A gap gives its drop beside its length.
    if (s.contains("gap")) std::erase(shapes, "drop");
    // {"gap": 5, "drop": 1} is down to one name by now and passes; {"flat": 30, "ramp": 8} still
    // has two and is refused.
    if (shapes.size() < 2) return;
    throw nlohmann::json::other_error::create(
        501,
        fmt::format("a segment has one shape, and this one gives {}: {}", shapes.size(),
                    fmt::join(shapes, " and ")),
        &s);
}

/// The segment `s` describes, by the key that names its kind.
TrackSegment readOne(const nlohmann::json& s) {
    auto has = [&](const char* key) { return s.is_object() && s.contains(key); };
    checkOneShape(s);
    // Tested before "drop", because a gap may carry that key too and would otherwise be read as a
    // sheer drop.
    if (has("gap")) {
        TrackSegment g = readSegment(s, {.kind = Kind::Gap}, kGapFields);
        g.rise = -g.rise;
        return g;
    }
    if (has("flat")) return readSegment(s, {.kind = Kind::Flat}, kFlatFields);
    if (has("ramp")) return readSegment(s, {.kind = Kind::Ramp}, kRampFields);
    if (has("curve")) return readSegment(s, {.kind = Kind::Curve}, kCurveFields);
    if (has("hill")) return readSegment(s, {.kind = Kind::Hill}, kHillFields);
    if (has("bumps")) return readSegment(s, {.kind = Kind::Bumps}, kBumpsFields);
    if (has("kicker")) return readSegment(s, {.kind = Kind::Kicker}, kKickerFields);
    // The zero is needed: no key sets a step's length, and the struct's default of 10 would add 10
    // m to the track. The same goes for a drop.
    if (has("step")) return readSegment(s, {.kind = Kind::Step, .length = 0.0f}, kStepFields);
    if (has("drop")) {
        TrackSegment d = readSegment(s, {.kind = Kind::Drop, .length = 0.0f}, kDropFields);
        d.rise = -d.rise;
        return d;
    }
    if (has("stairs")) {
        TrackSegment st = readSegment(s, {.kind = Kind::Stairs}, kStairsFields);
        // Derived from the whole flight: 4 stairs of height 0.5 and tread 2 give a length of 8 m
        // and a rise of 2 m.
        st.length = st.tread * static_cast<float>(st.count);
        st.rise = st.height * static_cast<float>(st.count);
        return st;
    }
    if (has("points")) {
        TrackSegment p = readSegment(s, {.kind = Kind::Points}, kPointsFields);
        // The last point is the segment's end: [[2, 0.5], [4, 0.4], [6, 1]] is 6 m long and rises
        // 1 m.
        p.length = p.points.back().x;
        p.rise = p.points.back().y;
        return p;
    }
    throw nlohmann::json::other_error::create(
        501,
        "a segment is flat, ramp, curve, hill, bumps, kicker, step, drop, stairs, gap or points",
        &s);
}

}  // namespace

// Returns the same words readOne looks for as keys. The switch has no default, so a compiler can
// warn when a new kind lacks its case; "?" is left for values outside the enum.
const char* segmentKindName(Kind k) {
    switch (k) {
        case Kind::Flat:
            return "flat";
        case Kind::Ramp:
            return "ramp";
        case Kind::Gap:
            return "gap";
        case Kind::Curve:
            return "curve";
        case Kind::Hill:
            return "hill";
        case Kind::Bumps:
            return "bumps";
        case Kind::Kicker:
            return "kicker";
        case Kind::Step:
            return "step";
        case Kind::Drop:
            return "drop";
        case Kind::Stairs:
            return "stairs";
        case Kind::Points:
            return "points";
    }
    return "?";
}

// Fills in only the segments; startX, runOut and floor keep their defaults from TrackDef.
TrackDef readTrack(const nlohmann::json& track) {
    TrackDef def;
    if (!track.is_array() || track.empty())
        throw nlohmann::json::type_error::create(302, "track must be a list of segments", &track);
    if (track.size() > kMaxSegments)
        throw nlohmann::json::other_error::create(
            501, "track has " + std::to_string(track.size()) + " segments; at most 500", &track);
    float length = 0.0f, height = 0.0f;
    for (const auto& s : track) {
        TrackSegment seg = readOne(s);
        length += seg.length;
        height += seg.rise;
        // `height` is the running level at the end of each segment, so the error can point at the
        // one that crosses the limit. Four ramps of 50 m reach 200 and pass; a fifth fails.
        if (std::abs(height) > 200.0f)
            throw nlohmann::json::other_error::create(
                501, fmt::format("the track reaches {} m up or down; at most 200 m", height), &s);
        def.segments.push_back(std::move(seg));
    }
    // Also the only cap on long stairs: 50 steps with a tread of 50 m make 2500 m, so two such
    // flights just fit.
    if (length > kMaxTrackLength)
        throw nlohmann::json::other_error::create(
            501, fmt::format("the track is {} m long; at most {} m", length, kMaxTrackLength),
            &track);
    return def;
}

}  // namespace game
