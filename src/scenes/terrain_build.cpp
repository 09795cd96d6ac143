// Building the terrain into a scene, in named steps: the solid ground and its dirt skins, the
// drawn ground (top, land either side, earth below), the world's floor with its fall zone, the
// barriers at both ends, and the finish.

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>

#include <fmt/format.h>

#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/terrain.hpp"
#include "scenes/terrain_mesh.hpp"

namespace game {

using platform::GameObject;
using platform::Scene;

namespace {

constexpr float kSolidHalf = 6.0f;     // the solid ground reaches this far either side
constexpr float kNearLand = 5.5f;      // the land on the camera's side of the track
constexpr float kFarLand = 45.0f;      // and behind it
constexpr float kSkin = 0.12f;         // dirt skin thickness
constexpr float kSkinLift = 0.03f;     // its top over the ground's
constexpr float kMaxPiece = 8.0f;      // see solidGround
constexpr float kWorldMargin = 80.0f;  // the floor reaches this far past both ends
constexpr float kBarrierHeight = 5.0f;

struct Built {
    Scene& scene;
    GameObject& terrain;
    const TrackDef& track;
    const LevelTheme& theme;
    const TrackProfile& profile;
};

/// The material of edge `segment` of the track (-1: the lead-in and run-out, the theme's track).
Material materialOf(const Built& b, int segment) {
    Material m = b.theme.track;
    if (segment < 0) return m;
    const TrackSegment& s = b.track.segments[static_cast<std::size_t>(segment)];
    if (s.surface) m.surface = *s.surface;
    if (s.color) m.color = b.theme.color(*s.color);
    return m;
}

bool sprays(const Built& b, int segment) {
    if (segment >= 0) {
        const TrackSegment& s = b.track.segments[static_cast<std::size_t>(segment)];
        if (s.dirt) return *s.dirt;
    }
    return spraysDirt(materialOf(b, segment).surface);
}

std::string nameOf(const Built& b, int segment) {
    if (segment < 0) return "RunOut";
    const TrackSegment& s = b.track.segments[static_cast<std::size_t>(segment)];
    return s.name.empty() ? "Piece" + std::to_string(segment) : s.name;
}

/// Draws `o` with the mesh `make` makes, the first time the ground is drawn (never without a
/// window).
void draw(GameObject& o, std::function<platform::Mesh()> make, const Material& m,
          bool shadow = true) {
    auto& r = o.addComponent<platform::MeshRenderer>();
    r.mesh = platform::MeshSource::later(std::move(make));
    r.surface = m.surface;
    r.color = glm::vec4(m.color, 1.0f);
    r.castsShadow = shadow;
}

/// A prism under the edge from a to b, down to `bottom`, `half` either side of the riding plane.
void prism(GameObject& o, glm::vec2 a, glm::vec2 b, float bottom, float half,
           platform::ConvexCollider& hull) {
    o.transform().setLocalPosition({a.x, 0.0f, 0.0f});
    const float l = b.x - a.x;
    for (float z : {-half, half}) {
        hull.points.edit().push_back({0.0f, bottom, z});
        hull.points.edit().push_back({l, bottom, z});
        hull.points.edit().push_back({l, b.y, z});
        hull.points.edit().push_back({0.0f, a.y, z});
    }
}

/// One stretch of straight ground: the solid piece, and its dirt skin where dirt belongs.
void groundPiece(const Built& b, const std::string& name, glm::vec2 a, glm::vec2 c, int segment) {
    GameObject& o = b.scene.createObject(name, &b.terrain);
    o.tag = "ground";
    auto& hull = o.addComponent<platform::ConvexCollider>();
    hull.friction = gripOf(materialOf(b, segment).surface);
    prism(o, a, c, b.profile.floor, kSolidHalf, hull);
    if (!sprays(b, segment)) return;
    GameObject& skin = b.scene.createObject(name + "Dirt", &b.terrain);
    skin.tag = "Ground";
    auto& s = skin.addComponent<platform::ConvexCollider>();
    s.isTrigger = true;
    const glm::vec2 up{0.0f, kSkinLift};
    skin.transform().setLocalPosition({a.x, 0.0f, 0.0f});
    const float l = c.x - a.x;
    for (float z : {-kTrackHalfWidth, kTrackHalfWidth}) {
        s.points.edit().push_back({0.0f, a.y + up.y - kSkin, z});
        s.points.edit().push_back({l, c.y + up.y - kSkin, z});
        s.points.edit().push_back({l, c.y + up.y, z});
        s.points.edit().push_back({0.0f, a.y + up.y, z});
    }
}

/// The solid ground of one run: a piece per straight stretch, at most kMaxPiece long (exact ray
/// tests go wrong on pieces many times longer than they are thick, and the wheel probe must see
/// the thin dirt skin every step). Sheer faces need no piece: the higher neighbour's side is the
/// face.
void solidGround(const Built& b, const ProfileRun& run, std::map<std::string, int>& used) {
    const auto& p = run.points;
    std::size_t i = 0;
    while (i + 1 < p.size()) {
        if (p[i + 1].x - p[i].x < 1e-5f) {
            ++i;
            continue;
        }
        const int segment = run.edgeSegment[i];
        const glm::vec2 slope = glm::normalize(p[i + 1] - p[i]);
        std::size_t j = i + 1;  // take further edges on the same line while the piece is short
        while (j + 1 < p.size() && run.edgeSegment[j] == segment && p[j + 1].x - p[j].x > 1e-5f &&
               glm::dot(glm::normalize(p[j + 1] - p[j]), slope) > 0.99999f &&
               p[j + 1].x - p[i].x <= kMaxPiece)
            ++j;
        const glm::vec2 a = p[i], c = p[j];
        const int pieces = std::max(1, static_cast<int>(std::ceil((c.x - a.x) / kMaxPiece)));
        for (int k = 0; k < pieces; ++k) {
            const float t0 = static_cast<float>(k) / static_cast<float>(pieces);
            const float t1 = static_cast<float>(k + 1) / static_cast<float>(pieces);
            const std::string base = nameOf(b, segment);
            const int n = used[base]++;
            groundPiece(b, n == 0 ? base : fmt::format("{}.{}", base, n), glm::mix(a, c, t0),
                        glm::mix(a, c, t1), segment);
        }
        i = j;
    }
}

/// The drawn ground of one run: a band of track per segment, the land either side, the earth
/// below down to the floor.
void drawnGround(const Built& b, const ProfileRun& run, int index) {
    namespace tm = terrain_mesh;
    const std::size_t edges = run.edgeSegment.size();
    std::size_t from = 0;
    while (from < edges) {
        std::size_t to = from;
        while (to < edges && run.edgeSegment[to] == run.edgeSegment[from]) ++to;
        const int segment = run.edgeSegment[from];
        GameObject& top =
            b.scene.createObject(fmt::format("{}Look{}", nameOf(b, segment), index), &b.terrain);
        draw(
            top,
            [run, from, to] {
                return tm::topBand(run, from, to, -kTrackHalfWidth, kTrackHalfWidth);
            },
            materialOf(b, segment));
        from = to;
    }
    GameObject& land = b.scene.createObject(fmt::format("Land{}", index), &b.terrain);
    draw(
        land,
        [run, edges] {
            platform::Mesh verges = tm::topBand(run, 0, edges, kTrackHalfWidth, kFarLand);
            const platform::Mesh near = tm::topBand(run, 0, edges, -kNearLand, -kTrackHalfWidth);
            const auto base = static_cast<std::uint32_t>(verges.vertices.size());
            verges.vertices.insert(verges.vertices.end(), near.vertices.begin(),
                                   near.vertices.end());
            for (std::uint32_t i : near.indices) verges.indices.push_back(base + i);
            return verges;
        },
        b.theme.land);
    GameObject& earth = b.scene.createObject(fmt::format("Earth{}", index), &b.terrain);
    draw(
        earth,
        [run, floor = b.profile.floor] { return tm::earthBody(run, floor, -kNearLand, kFarLand); },
        b.theme.earth);
}

/// The world's floor under everything, with the fall zone over it: a bike that falls into a pit
/// or off the world puts its rider into the zone, and the run ends as a crash.
void worldFloor(const Built& b, float x0, float x1) {
    const float floor = b.profile.floor;
    GameObject& ground = b.scene.createObject("WorldFloor", &b.terrain);
    ground.tag = "ground";
    ground.transform().setLocalPosition({(x0 + x1) * 0.5f, floor - 1.0f, 0.0f});
    ground.addComponent<platform::BoxCollider>().size = glm::vec3(x1 - x0, 2.0f, 120.0f);
    GameObject& look = b.scene.createObject("FloorLook", &b.terrain);
    Material m = b.theme.earth;
    m.color *= 0.8f;
    draw(
        look,
        [x0, x1, floor] {
            return terrain_mesh::plate({x0, x1}, {-60.0f, 60.0f}, floor);
        },
        m, false);

    GameObject& zone = b.scene.createObject("FallZone", &b.terrain);
    zone.tag = "ground";
    zone.layer = platform::Physics::kIgnoreRaycastLayer;  // the probes see the floor, not this
    zone.transform().setLocalPosition({(x0 + x1) * 0.5f, floor + kFallZoneClearance * 0.5f, 0.0f});
    auto& volume = zone.addComponent<platform::BoxCollider>();
    volume.size = glm::vec3(x1 - x0, kFallZoneClearance, 120.0f);
    volume.isTrigger = true;
}

/// A wall at the end x of the ground, standing on the floor: nothing rides or rolls past it.
/// `outward` is the way off the world there (-1 behind the start, +1 past the run-out).
void barrier(const Built& b, const char* name, float x, float top, float outward) {
    GameObject& wall = b.scene.createObject(name, &b.terrain);
    const float bottom = b.profile.floor;
    wall.transform().setLocalPosition({x - outward * 0.3f, (bottom + top) * 0.5f, 0.0f});
    const glm::vec3 size{0.6f, top - bottom, kSolidHalf * 2.0f};
    wall.addComponent<platform::BoxCollider>().size = size;
    auto& r = wall.addComponent<platform::MeshRenderer>();
    r.shape = platform::Primitive::Box;
    r.size = size;
    r.surface = platform::Surface::Concrete;
    r.color = glm::vec4(0.62f, 0.6f, 0.56f, 1.0f);
}

void boxLook(GameObject& o, glm::vec3 size, glm::vec3 color) {
    auto& m = o.addComponent<platform::MeshRenderer>();
    m.shape = platform::Primitive::Box;
    m.size = size;
    m.color = glm::vec4(color, 1.0f);
    m.surface = platform::Surface::Paint;
}

void finishLine(const Built& b) {
    GameObject& finish = b.scene.createObject("Finish", &b.terrain);
    finish.tag = "Finish";
    finish.transform().setLocalPosition({b.profile.finishX + 1.0f, b.profile.finishY + 2.0f, 0.0f});
    auto& volume = finish.addComponent<platform::BoxCollider>();
    volume.size = {1.0f, 4.0f, kTrackHalfWidth * 2.0f};
    volume.isTrigger = true;
    for (float z : {-kTrackHalfWidth, kTrackHalfWidth}) {
        GameObject& pole = b.scene.createObject("FinishPole", &finish);
        pole.transform().setLocalPosition({0.0f, 0.0f, z});
        boxLook(pole, {0.15f, 4.0f, 0.15f}, {0.95f, 0.95f, 0.95f});
    }
    GameObject& banner = b.scene.createObject("FinishBanner", &finish);
    banner.transform().setLocalPosition({0.0f, 1.8f, 0.0f});
    boxLook(banner, {0.1f, 0.5f, kTrackHalfWidth * 2.0f}, {0.9f, 0.1f, 0.1f});
}

}  // namespace

void buildTrack(Scene& scene, const TrackDef& track, const LevelTheme& theme) {
    const TrackProfile profile = trackProfile(track);
    GameObject& terrain = scene.createObject("Terrain");
    const Built b{scene, terrain, track, theme, profile};
    std::map<std::string, int> used;
    for (std::size_t r = 0; r < profile.runs.size(); ++r) {
        solidGround(b, profile.runs[r], used);
        drawnGround(b, profile.runs[r], static_cast<int>(r));
    }
    const float x0 = profile.runs.front().points.front().x;
    const float x1 = profile.runs.back().points.back().x;
    worldFloor(b, x0 - kWorldMargin, x1 + kWorldMargin);
    barrier(b, "StartBarrier", x0, profile.runs.front().points.front().y + kBarrierHeight, -1.0f);
    barrier(b, "EndBarrier", x1, profile.runs.back().points.back().y + kBarrierHeight, 1.0f);
    finishLine(b);
}

}  // namespace game
