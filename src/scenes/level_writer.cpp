/*
 * Turns a LevelData into ordered JSON and then into the text of a level file. Small helpers each
 * convert one type, and many leave out values equal to a default. levelToJson joins their results,
 * and levelFileText decides where the lines break. The JSON type keeps insertion order, so the
 * order of the assignments is the order of the keys in the file.
 */
#include "scenes/level_writer.hpp"

#include <string>

#include <fmt/format.h>

#include "platform/render/surface.hpp"

namespace game {

namespace {

using json = nlohmann::ordered_json;
using Kind = TrackSegment::Kind;
using ObstacleKind = ObstacleDef::Kind;

/// A number as short as it reads back to the same float: 0.3, not 0.30000001192092896.
json number(float v) {
    // fmt gives the shortest decimal that parses back to the same float, and stod makes it the
    // nearest double, which dumps with those same digits. The result stays a floating-point
    // number, so 60 is written as 60.0.
    return std::stod(fmt::format("{}", v));
}

json vec(glm::vec3 v) {
    return json::array({number(v.x), number(v.y), number(v.z)});
}

json points(const std::vector<glm::vec2>& list) {
    json out = json::array();
    for (const glm::vec2& p : list) out.push_back(json::array({number(p.x), number(p.y)}));
    return out;
}

// An empty name marks a colour of the tint's own, the same rule readTint and LevelTheme::color
// follow.
json tint(const Tint& t) {
    return t.name.empty() ? vec(t.rgb) : json(t.name);
}

json surface(platform::Surface s) {
    return std::string(platform::surfaceName(s));
}

// A pose placed along the track is written by its x alone, and its position is not written.
// Checkpoints pass false for `withRotation`, so no rotation of theirs reaches the file.
json pose(const Pose& p, bool withRotation) {
    json out = json::object();
    if (p.alongTrack)
        out["x"] = number(*p.alongTrack);
    else
        out["position"] = vec(p.position);
    if (withRotation && p.eulerDegrees != glm::vec3(0.0f)) out["rotation"] = vec(p.eulerDegrees);
    return out;
}

/// The key that names the segment's shape, with its own keys.
void shapeOf(const TrackSegment& s, json& out) {
    // The shape's key goes in first, while `out` is still empty, so it leads the segment's line.
    switch (s.kind) {
        case Kind::Flat:
            out["flat"] = number(s.length);
            return;
        case Kind::Ramp:
        case Kind::Curve:
        case Kind::Kicker:
            // These three share a layout, and the key is the kind's own name from segmentKindName.
            out[segmentKindName(s.kind)] = number(s.length);
            out["rise"] = number(s.rise);
            return;
        case Kind::Hill:
            out["hill"] = number(s.length);
            out["height"] = number(s.height);
            return;
        case Kind::Bumps:
            out["bumps"] = number(s.length);
            out["count"] = s.count;
            out["height"] = number(s.height);
            return;
        case Kind::Step:
            out["step"] = number(s.rise);
            return;
        case Kind::Drop:
            // A drop is held as a negative rise but written as a positive depth: a rise of -1.5
            // becomes "drop": 1.5.
            out["drop"] = number(-s.rise);
            return;
        case Kind::Stairs:
            out["stairs"] = s.count;
            out["height"] = number(s.height);
            out["tread"] = number(s.tread);
            return;
        case Kind::Gap:
            out["gap"] = number(s.length);
            // A level gap has no "drop" key. A far side that lies higher gives a negative one: a
            // rise of 0.5 is written as -0.5.
            if (s.rise != 0.0f) out["drop"] = number(-s.rise);
            return;
        case Kind::Points:
            out["points"] = points(s.points);
            if (s.smooth) out["smooth"] = true;
            return;
    }
}

json segment(const TrackSegment& s) {
    json out = json::object();
    shapeOf(s, out);
    if (!s.name.empty()) out["name"] = s.name;
    // Tests whether a value is present, not whether it is true, so an explicit false is written
    // too.
    if (s.dirt) out["dirt"] = *s.dirt;
    if (s.surface) out["surface"] = surface(*s.surface);
    if (s.color) out["color"] = tint(*s.color);
    return out;
}

// These kinds may carry "dynamic", and ownKeys also counts them among the kinds with a mass.
bool loose(ObstacleKind k) {
    return k == ObstacleKind::Log || k == ObstacleKind::Pipe || k == ObstacleKind::Tyre ||
           k == ObstacleKind::Crate || k == ObstacleKind::Rock || k == ObstacleKind::Barrel;
}

/// The keys of the obstacle's own kind: only those the reader takes for it.
void ownKeys(const ObstacleDef& o, const ObstacleDef& d, json& out) {
    // Planks, seesaws and bridges take a mass as well, but no "dynamic" key.
    const bool massKind = loose(o.kind) || o.kind == ObstacleKind::Plank ||
                          o.kind == ObstacleKind::Seesaw || o.kind == ObstacleKind::Bridge;
    if (loose(o.kind) && o.dynamic) out["dynamic"] = true;
    if (massKind && o.mass != d.mass) out["mass"] = number(o.mass);
    if (o.kind == ObstacleKind::Barrel && o.upright) out["upright"] = true;
    if (o.kind == ObstacleKind::Seesaw) {
        if (o.pivot != d.pivot) out["pivot"] = number(o.pivot);
        if (o.limit != d.limit) out["limit"] = number(o.limit);
    }
    if (o.kind == ObstacleKind::Bridge) {
        // Written even when it equals the default, unlike the planks and sag below; a platform's
        // path is treated the same way.
        out["length"] = number(o.length);
        if (o.planks != d.planks) out["planks"] = o.planks;
        if (o.sag != d.sag) out["sag"] = number(o.sag);
    }
    if (o.kind == ObstacleKind::Platform) {
        out["path"] = points(o.path);
        if (o.period != d.period) out["period"] = number(o.period);
        if (o.phase != d.phase) out["phase"] = number(o.phase);
        if (o.pause != d.pause) out["pause"] = number(o.pause);
    }
}

json obstacle(const ObstacleDef& o) {
    // The defaults belong to this obstacle's kind, so a size is compared with the usual one for
    // that kind. If one part of it differs, all three are written.
    const ObstacleDef d = defaultObstacle(o.kind);
    json out = json::object();
    out["kind"] = obstacleKindName(o.kind);
    if (!o.name.empty()) out["name"] = o.name;
    out["x"] = number(o.x);
    if (o.y) out["y"] = number(*o.y);
    if (o.lift != d.lift) out["lift"] = number(o.lift);
    if (o.z != d.z) out["z"] = number(o.z);
    if (o.angle != d.angle) out["angle"] = number(o.angle);
    if (o.size != d.size) out["size"] = vec(o.size);
    if (o.surface) out["surface"] = surface(*o.surface);
    if (o.color) out["color"] = tint(*o.color);
    if (o.count != d.count) out["count"] = o.count;
    if (o.spacing) out["spacing"] = number(*o.spacing);
    if (o.stack != d.stack) out["stack"] = o.stack;
    ownKeys(o, d, out);
    return out;
}

// `d` is the default of the same palette entry, not a plain Material: grass is left out for the
// land but written for the track, whose default is dirt. Nothing different gives an empty object.
json material(const Material& m, const Material& d) {
    json out = json::object();
    if (m.surface != d.surface) out["surface"] = surface(m.surface);
    if (m.color != d.color) out["color"] = vec(m.color);
    return out;
}

json theme(const LevelTheme& t) {
    // A default-constructed theme is the yardstick, so changing a default in LevelTheme changes
    // what is left out here.
    const LevelTheme d;
    json out = json::object();
    auto colour = [&](const char* key, glm::vec3 v, glm::vec3 dv) {
        if (v != dv) out[key] = vec(v);
    };
    auto scalar = [&](const char* key, float v, float dv) {
        if (v != dv) out[key] = number(v);
    };
    colour("sky", t.sky, d.sky);
    colour("skyTop", t.skyTop, d.skyTop);
    scalar("clouds", t.clouds, d.clouds);
    colour("fog", t.fog, d.fog);
    scalar("fogStart", t.fogStart, d.fogStart);
    scalar("fogEnd", t.fogEnd, d.fogEnd);
    colour("sun", t.sun, d.sun);
    colour("sunDirection", t.sunDirection, d.sunDirection);
    colour("ambient", t.ambient, d.ambient);
    if (t.backdrop != d.backdrop) out["backdrop"] = std::string(backdropName(t.backdrop));
    colour("backdropColor", t.backdropColor, d.backdropColor);
    const std::pair<const char*, std::pair<const Material*, const Material*>> materials[] = {
        {"track", {&t.track, &d.track}},
        {"land", {&t.land, &d.land}},
        {"earth", {&t.earth, &d.earth}}};
    // An entry equal to its default yields an empty object and gets no key at all.
    for (const auto& [key, m] : materials)
        if (json j = material(*m.first, *m.second); !j.empty()) out[key] = std::move(j);
    colour("paint", t.paint, d.paint);
    colour("trim", t.trim, d.trim);
    return out;
}

// `each` can be a lambda or a plain function such as segment or obstacle. An empty list gives []
// rather than null.
json list(const auto& items, auto&& each) {
    json out = json::array();
    for (const auto& item : items) out.push_back(each(item));
    return out;
}

}  // namespace

nlohmann::ordered_json levelToJson(const LevelData& level) {
    json out = json::object();
    // The title, time limit, spawn points and track are written for every level, even when empty;
    // the other keys appear when they hold something.
    out["title"] = level.title;
    if (!level.author.empty()) out["author"] = level.author;
    if (!level.description.empty()) out["description"] = level.description;
    out["timeLimit"] = number(level.timeLimit);
    if (level.medals)
        out["medals"] = {{"gold", number(level.medals->gold)},
                         {"silver", number(level.medals->silver)},
                         {"bronze", number(level.medals->bronze)}};
    // A theme with nothing changed leaves no "theme" key.
    if (json t = theme(level.theme); !t.empty()) out["theme"] = std::move(t);
    out["spawnPoints"] = list(level.spawnPoints, [](const Pose& p) { return pose(p, true); });
    if (!level.gates.empty())
        out["checkpoints"] = list(level.gates, [](const Pose& p) { return pose(p, false); });
    if (level.track.floor) out["floor"] = number(*level.track.floor);
    out["track"] = list(level.track.segments, segment);
    if (!level.obstacles.empty()) out["obstacles"] = list(level.obstacles, obstacle);
    return out;
}

std::string levelFileText(const LevelData& level) {
    // The top level a key a line; each pose, segment and obstacle on a line of its own.
    const json doc = levelToJson(level);
    std::string text = "{\n";
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Dumping the key as a JSON string adds its quotes and any escapes.
        text += " " + json(it.key()).dump() + ": ";
        // Lists of objects, such as the track, are broken into lines. Everything else, including
        // the theme, the medals and an empty list, stays on its key's line.
        if (it->is_array() && !it->empty() && it->front().is_object()) {
            text += "[\n";
            for (std::size_t i = 0; i < it->size(); ++i)
                text += "  " + (*it)[i].dump() + (i + 1 < it->size() ? ",\n" : "\n");
            text += " ]";
        } else {
            text += it->dump();
        }
        // JSON allows no comma after the last entry, so the final key ends with a bare line break.
        text += std::next(it) == doc.end() ? "\n" : ",\n";
    }
    return text + "}\n";
}

}  // namespace game
