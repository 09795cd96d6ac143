#include "scenes/terrain.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "platform/data/json_fields.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace game {

using platform::GameObject;

namespace {

constexpr float kDepth = 6.0f;  // solid ground reaches this far below the surface
constexpr float kWidth = 5.0f;  // across the track (z)
constexpr float kSkin = 0.12f;  // dirt skin thickness
constexpr float kSkinLift = 0.03f;
constexpr float kGroundGrip = 0.9f;
constexpr float kMaxPiece = 8.0f;

void look(GameObject& o, platform::Primitive shape, glm::vec3 size, glm::vec3 color) {
    auto& m = o.addComponent<platform::MeshRenderer>();
    m.shape = shape;
    m.size = size;
    m.color = glm::vec4(color, 1.0f);
}

/// A box whose top runs from (x0, y0) to (x1, y1), reaching kDepth below the lower end.
void slab(platform::Scene& scene, GameObject& parent, const char* name, float x0, float y0,
          float x1, float y1, glm::vec3 color, bool dirt);

/// Level ground in pieces of at most kMaxPiece: exact ray tests go wrong on boxes many times
/// longer than they are thick, and the wheel probe must see the thin dirt skin every step.
void flatGround(platform::Scene& scene, GameObject& parent, const std::string& name, float x0,
                float x1, float y, glm::vec3 color, bool dirt) {
    const int pieces = std::max(1, static_cast<int>(std::ceil((x1 - x0) / kMaxPiece)));
    const float step = (x1 - x0) / static_cast<float>(pieces);
    for (int i = 0; i < pieces; ++i) {
        const std::string piece = pieces == 1 ? name : name + "." + std::to_string(i);
        slab(scene, parent, piece.c_str(), x0 + step * static_cast<float>(i), y,
             x0 + step * static_cast<float>(i + 1), y, color, dirt);
    }
}

void slab(platform::Scene& scene, GameObject& parent, const char* name, float x0, float y0,
          float x1, float y1, glm::vec3 color, bool dirt) {
    GameObject& o = scene.createObject(name, &parent);
    o.tag = "ground";
    const float bottom = std::min(y0, y1) - kDepth;
    if (y0 == y1) {
        o.transform().setLocalPosition({(x0 + x1) * 0.5f, (y0 + bottom) * 0.5f, 0.0f});
        const glm::vec3 size{x1 - x0, y0 - bottom, kWidth};
        auto& c = o.addComponent<platform::BoxCollider>();
        c.size = size;
        c.friction = kGroundGrip;
        look(o, platform::Primitive::Box, size, color);
    } else {
        // A ramp: the convex hull of its side profile pushed across the track.
        o.transform().setLocalPosition({x0, 0.0f, 0.0f});
        auto& hull = o.addComponent<platform::ConvexCollider>();
        hull.friction = kGroundGrip;
        const float l = x1 - x0;
        for (float z : {-kWidth * 0.5f, kWidth * 0.5f}) {
            hull.points.edit().push_back({0.0f, bottom, z});
            hull.points.edit().push_back({l, bottom, z});
            hull.points.edit().push_back({l, y1, z});
            hull.points.edit().push_back({0.0f, y0, z});
        }
        // The wedge mesh rises from -x to +x over its box; the base below is a plain box.
        GameObject& slope = scene.createObject(std::string(name) + "Slope", &o);
        const float low = std::min(y0, y1), high = std::max(y0, y1);
        slope.transform().setLocalPosition({l * 0.5f, (low + high) * 0.5f, 0.0f});
        if (y1 < y0)
            slope.transform().setLocalRotation(
                glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
        look(slope, platform::Primitive::Wedge, {l, high - low, kWidth}, color);
        GameObject& base = scene.createObject(std::string(name) + "Base", &o);
        base.transform().setLocalPosition({l * 0.5f, (low + bottom) * 0.5f, 0.0f});
        look(base, platform::Primitive::Box, {l, low - bottom, kWidth}, color * 0.85f);
    }
    if (!dirt || y0 != y1) return;
    GameObject& skin = scene.createObject(std::string(name) + "Dirt", &parent);
    skin.tag = "Ground";
    skin.transform().setLocalPosition({(x0 + x1) * 0.5f, y0 + kSkinLift - kSkin * 0.5f, 0.0f});
    auto& c = skin.addComponent<platform::BoxCollider>();
    c.size = {x1 - x0, kSkin, kWidth};
    c.isTrigger = true;
}

}  // namespace

namespace {

using platform::data::field;
using platform::data::Range;
using platform::data::required;

// A level runs a few hundred metres; these keep a typo (a flat of 1e6) from building millions
// of ground pieces.
constexpr Range kFlatLength{0.5, 1000.0};
constexpr Range kRampLength{0.5, 200.0};
constexpr Range kGapLength{0.5, 50.0};
constexpr Range kHeight{-50.0, 50.0};
constexpr float kMaxTrackLength = 5000.0f;
constexpr std::size_t kMaxSegments = 500;

// One field list per kind of segment; the key that names the kind holds its length.
const auto kFlatFields = std::make_tuple(required("flat", &TrackSegment::length, kFlatLength),
                                         field("dirt", &TrackSegment::dirt));
const auto kRampFields = std::make_tuple(required("ramp", &TrackSegment::length, kRampLength),
                                         required("rise", &TrackSegment::rise, kHeight));
// A gap's "drop" is read into `rise` and turned round after.
const auto kGapFields = std::make_tuple(required("gap", &TrackSegment::length, kGapLength),
                                        field("drop", &TrackSegment::rise, kHeight));

template <class Fields>
TrackSegment readSegment(const nlohmann::json& j, TrackSegment segment, const Fields& fields) {
    platform::data::readFields(
        j, segment, fields, [&](const TrackSegment& s) { platform::data::checkRanges(s, fields); });
    return segment;
}

}  // namespace

TrackDef readTrack(const nlohmann::json& track) {
    TrackDef def;
    if (!track.is_array() || track.empty())
        throw nlohmann::json::type_error::create(302, "track must be a list of segments", &track);
    if (track.size() > kMaxSegments)
        throw nlohmann::json::other_error::create(
            501, "track has " + std::to_string(track.size()) + " segments; at most 500", &track);
    float length = 0.0f;
    for (const auto& s : track) {
        TrackSegment seg;
        if (s.is_object() && s.contains("flat")) {
            seg = readSegment(s, {.kind = TrackSegment::Kind::Flat, .dirt = true}, kFlatFields);
        } else if (s.is_object() && s.contains("ramp")) {
            seg = readSegment(s, {.kind = TrackSegment::Kind::Ramp, .dirt = false}, kRampFields);
        } else if (s.is_object() && s.contains("gap")) {
            seg = readSegment(s, {.kind = TrackSegment::Kind::Gap, .dirt = false}, kGapFields);
            seg.rise = -seg.rise;
        } else {
            throw nlohmann::json::other_error::create(501, "a segment is flat, ramp or gap", &s);
        }
        length += seg.length;
        def.segments.push_back(seg);
    }
    if (length > kMaxTrackLength)
        throw nlohmann::json::other_error::create(
            501, fmt::format("the track is {} m long; at most {} m", length, kMaxTrackLength),
            &track);
    return def;
}

float trackHeightAt(const TrackDef& track, float x) {
    float at = track.startX, y = 0.0f;
    for (const TrackSegment& s : track.segments) {
        const float end = at + s.length;
        if (x < end) {
            if (s.kind == TrackSegment::Kind::Ramp) return y + s.rise * (x - at) / s.length;
            return y;
        }
        at = end;
        y += s.rise;
    }
    return y;
}

float trackFinishX(const TrackDef& track) {
    float x = track.startX;
    for (const TrackSegment& s : track.segments) x += s.length;
    return x;
}

void buildTrack(platform::Scene& scene, const TrackDef& track) {
    GameObject& terrain = scene.createObject("Terrain");
    float x = track.startX, y = 0.0f;
    int n = 0;
    for (const TrackSegment& s : track.segments) {
        const std::string name = "Piece" + std::to_string(n++);
        if (s.kind == TrackSegment::Kind::Flat)
            flatGround(scene, terrain, name, x, x + s.length, y, track.groundColor, s.dirt);
        else if (s.kind == TrackSegment::Kind::Ramp)
            slab(scene, terrain, name.c_str(), x, y, x + s.length, y + s.rise, track.rampColor,
                 false);
        x += s.length;
        y += s.rise;
    }
    flatGround(scene, terrain, "RunOut", x, x + track.runOut, y, track.groundColor, true);

    GameObject& finish = scene.createObject("Finish", &terrain);
    finish.tag = "Finish";
    finish.transform().setLocalPosition({x + 1.0f, y + 2.0f, 0.0f});
    auto& volume = finish.addComponent<platform::BoxCollider>();
    volume.size = {1.0f, 4.0f, kWidth};
    volume.isTrigger = true;
    for (float z : {-kWidth * 0.5f, kWidth * 0.5f}) {
        GameObject& pole = scene.createObject("FinishPole", &finish);
        pole.transform().setLocalPosition({0.0f, 0.0f, z});
        look(pole, platform::Primitive::Box, {0.15f, 4.0f, 0.15f}, {0.95f, 0.95f, 0.95f});
    }
    GameObject& banner = scene.createObject("FinishBanner", &finish);
    banner.transform().setLocalPosition({0.0f, 1.8f, 0.0f});
    look(banner, platform::Primitive::Box, {0.1f, 0.5f, kWidth}, {0.9f, 0.1f, 0.1f});
}

}  // namespace game
