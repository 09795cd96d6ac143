// Reading a level's obstacles: a field list per kind, so that a key a kind has no use for (planks
// on a log) is an error at its JSON path, as every unknown key is.

#include <array>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "platform/data/json_fields.hpp"
#include "scenes/obstacles.hpp"
#include "scenes/terrain.hpp"

namespace game {

namespace {

using Kind = ObstacleDef::Kind;
using platform::data::field;
using platform::data::FieldFault;
using platform::data::nested;
using platform::data::Range;
using platform::data::required;

// Turns a level's JSON list of obstacles into ObstacleDef values and refuses what the builder
// should not get. Each entry is read kind first: the kind picks a row of kKinds for the starting
// size and mass, then a field list, and readAs() reads the entry against that list and applies the
// rules that span several fields. The ranges here bound single values. Faults leave as exceptions,
// so a caller of readObstacles() must expect a throw. The lookups at the end use the same table
// without any JSON.
constexpr Range kAlong{-1000.0, 6000.0};
constexpr Range kHeight{-300.0, 300.0};
constexpr Range kLift{-5.0, 50.0};
constexpr Range kAcross{-100.0, 100.0};
constexpr Range kAngle{-90.0, 90.0};
constexpr Range kSize{0.05, 60.0};
constexpr Range kMass{0.5, 2000.0};
// Bounds both `count` and `stack`.
constexpr Range kCount{1.0, 30.0};
constexpr Range kSpacing{0.1, 50.0};
constexpr Range kPivot{0.1, 5.0};
constexpr Range kLimit{1.0, 60.0};
constexpr Range kSpan{1.0, 60.0};
constexpr Range kPlanks{2.0, 40.0};
constexpr Range kSag{0.0, 5.0};
constexpr Range kPeriod{0.5, 120.0};
constexpr Range kUnit{0.0, 1.0};
constexpr Range kPause{0.0, 30.0};

// A kind's name in the JSON, with the size and mass an obstacle starts from when the level gives
// none.
struct KindInfo {
    Kind kind;
    const char* name;
    glm::vec3 size;  // along, up, across
    float mass;
};

// A new kind needs a row here, its name in readKind()'s message and, unless the static field list
// suits it, a case in readOne(). Keep the array's length equal to the rows: a spare element would
// have a null name, which the name comparisons cannot take. The zero masses lie below kMass, which
// works because those kinds have no mass field to be checked.
constexpr std::array<KindInfo, 16> kKinds{{
    {Kind::Log, "log", {0.45f, 0.45f, 2.4f}, 25.0f},
    {Kind::Pipe, "pipe", {1.0f, 1.0f, 3.0f}, 80.0f},
    {Kind::Tyre, "tyre", {1.1f, 1.1f, 0.45f}, 15.0f},
    {Kind::Crate, "crate", {1.0f, 1.0f, 1.2f}, 15.0f},
    {Kind::Container, "container", {6.1f, 2.6f, 2.45f}, 2000.0f},
    {Kind::Block, "block", {1.2f, 0.6f, 2.4f}, 400.0f},
    {Kind::TankTrap, "tanktrap", {1.4f, 1.2f, 1.4f}, 200.0f},
    {Kind::Rock, "rock", {2.0f, 1.2f, 2.4f}, 150.0f},
    {Kind::Barrel, "barrel", {0.6f, 0.6f, 0.9f}, 12.0f},
    {Kind::Seesaw, "seesaw", {5.0f, 0.18f, 2.0f}, 40.0f},
    {Kind::Bridge, "bridge", {1.0f, 0.12f, 2.0f}, 6.0f},  // size: the planks' thickness and width
    {Kind::Plank, "plank", {3.0f, 0.12f, 1.6f}, 10.0f},
    {Kind::Platform, "platform", {4.0f, 0.4f, 2.4f}, 0.0f},
    {Kind::Tree, "tree", {3.0f, 7.0f, 3.0f}, 0.0f},
    {Kind::Building, "building", {8.0f, 6.0f, 6.0f}, 0.0f},
    {Kind::Tower, "tower", {2.0f, 14.0f, 2.0f}, 0.0f},
}};

// Reads into a plain value first, so `out` is set only after the whole surface has been read;
// without the key it stays empty, which leaves the choice to the kind.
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
// The range is checked here because a nested() entry carries none. The bounds are repeated in the
// message, so change them together with kHeight; readSpacing() pairs with kSpacing in the same
// way.
void readHeight(const nlohmann::json& j, std::optional<float>& out) {
    float y = 0.0f;
    platform::data::detail::readValue(j, y);
    if (!kHeight.holds(y))
        throw nlohmann::json::other_error::create(501, "y must be from -300 to 300", &j);
    out = y;
}
void readSpacing(const nlohmann::json& j, std::optional<float>& out) {
    float s = 0.0f;
    platform::data::detail::readValue(j, s);
    if (!kSpacing.holds(s))
        throw nlohmann::json::other_error::create(501, "spacing must be from 0.1 to 50", &j);
    out = s;
}
// Runs only when the key is present, so leaving the name out is allowed while an empty string is
// an error. The length is counted in bytes: a letter that takes two in UTF-8 uses up two of the
// 40.
void readName(const nlohmann::json& j, std::string& out) {
    platform::data::detail::readValue(j, out);
    if (out.empty() || out.size() > 40 || out.find_first_of(" ./\\") != std::string::npos)
        throw nlohmann::json::other_error::create(
            501, "a name is 1 to 40 characters without spaces, dots or slashes", &j);
}
// Matches the name exactly, capitals included; a value that is not a string falls through to the
// same error as an unknown name. It runs twice per obstacle, first from readOne() to choose the
// field list and again through kCommon, where `kind` must be listed to count as a known key.
void readKind(const nlohmann::json& j, Kind& out) {
    if (j.is_string())
        for (const KindInfo& k : kKinds)
            if (j.get<std::string>() == k.name) {
                out = k.kind;
                return;
            }
    throw nlohmann::json::type_error::create(
        302,
        "an obstacle's kind is log, pipe, tyre, crate, container, block, tanktrap, rock, "
        "barrel, seesaw, bridge, plank, platform, tree, building or tower",
        &j);
}
// Points are appended, so `out` has to start empty. Exactly 100 or -100 is still accepted on
// either axis.
void readPath(const nlohmann::json& j, std::vector<glm::vec2>& out) {
    if (!j.is_array() || j.size() < 2 || j.size() > 16)
        throw nlohmann::json::type_error::create(302, "a path lists 2 to 16 [along, up]", &j);
    for (const auto& p : j) {
        if (!p.is_array() || p.size() != 2)
            throw nlohmann::json::type_error::create(302, "a path point is [along, up]", &p);
        glm::vec2 v{0.0f};
        platform::data::detail::readValue(p[0], v.x);
        platform::data::detail::readValue(p[1], v.y);
        if (std::abs(v.x) > 100.0f || std::abs(v.y) > 100.0f)
            throw nlohmann::json::other_error::create(501, "a path point lies within 100 m", &p);
        out.push_back(v);
    }
}

// The keys every kind accepts. The lists below copy this tuple, so it has to stand above them.
const auto kCommon = std::make_tuple(
    nested("kind", &ObstacleDef::kind, readKind, true),
    nested("name", &ObstacleDef::name, readName, false), required("x", &ObstacleDef::x, kAlong),
    nested("y", &ObstacleDef::y, readHeight, false), field("lift", &ObstacleDef::lift, kLift),
    field("z", &ObstacleDef::z, kAcross), field("angle", &ObstacleDef::angle, kAngle),
    field("size", &ObstacleDef::size, kSize),
    nested("surface", &ObstacleDef::surface, readSurfaceOpt, false),
    nested("color", &ObstacleDef::color, readTintOpt, false),
    field("count", &ObstacleDef::count, kCount),
    nested("spacing", &ObstacleDef::spacing, readSpacing, false),
    field("stack", &ObstacleDef::stack, kCount));
const auto kLoose = std::make_tuple(field("dynamic", &ObstacleDef::dynamic),
                                    field("mass", &ObstacleDef::mass, kMass));

// The common fields followed by a kind's own.
template <class... T>
auto with(T... own) {
    return std::tuple_cat(kCommon, std::make_tuple(own...));
}

const auto kStaticFields = kCommon;
const auto kLooseFields = std::tuple_cat(kCommon, kLoose);
const auto kBarrelFields =
    std::tuple_cat(kLooseFields, std::make_tuple(field("upright", &ObstacleDef::upright)));
const auto kPlankFields = with(field("mass", &ObstacleDef::mass, kMass));
const auto kSeesawFields =
    with(field("mass", &ObstacleDef::mass, kMass), field("pivot", &ObstacleDef::pivot, kPivot),
         field("limit", &ObstacleDef::limit, kLimit));
const auto kBridgeFields = with(
    required("length", &ObstacleDef::length, kSpan), field("planks", &ObstacleDef::planks, kPlanks),
    field("sag", &ObstacleDef::sag, kSag), field("mass", &ObstacleDef::mass, kMass));
const auto kPlatformFields =
    with(nested("path", &ObstacleDef::path, readPath, true),
         field("period", &ObstacleDef::period, kPeriod), field("phase", &ObstacleDef::phase, kUnit),
         field("pause", &ObstacleDef::pause, kPause));

// The camera rides on the near side of the track (z < 0), a few metres out and two up: what
// stands on that side, beyond the track, and higher than this comes between it and the bike.
constexpr float kNearSideTallest = 1.4f;

// Height of the top above the obstacle's footing, taking the lift once and the size once per
// stacked piece: two crates 1.0 high with no lift give 2.0. The angle is not taken into account.
float standingHeight(const ObstacleDef& d) {
    return d.lift + d.size.y * static_cast<float>(std::max(1, d.stack));
}

// Fills `o` from `j` and hands readFields() the checks that follow. They look at the values `o`
// holds, so the defaults of listed fields must lie within their ranges too.
template <class Fields>
void readAs(const nlohmann::json& j, ObstacleDef& o, const Fields& fields) {
    platform::data::readFields(j, o, fields, [&](const ObstacleDef& d) {
        platform::data::checkRanges(d, fields);
        // The path is travelled out and back, so a pause is counted twice per point: 3 points with
        // a pause of 2 make 12, and the period must be more than 12, not equal to it.
        if (d.kind == Kind::Platform &&
            2.0f * d.pause * static_cast<float>(d.path.size()) >= d.period)
            throw FieldFault("pause", "a platform's pauses must leave it time to move");
        // A count of 5 with a stack of 1 is a row and a count of 1 with a stack of 3 a pile; 2 and
        // 2 is refused.
        if (d.count > 1 && d.stack > 1)
            throw FieldFault("stack", "a row (count) or a stack, not both");
        // On the near side a single crate 1.0 high with no lift passes, while a stack of two
        // reaches 2.0 and is refused. An obstacle exactly on the track's edge is not tested.
        if (d.z < -kTrackHalfWidth && standingHeight(d) > kNearSideTallest)
            throw FieldFault("z",
                             "stands on the camera's side of the track and higher than "
                             "1.4 m, where it hides the bike: put it behind the track "
                             "(z > 0) or make it lower");
    });
}

/// Reads one obstacle: its kind first, for the kind's own defaults and field list.
ObstacleDef readOne(const nlohmann::json& j) {
    if (!j.is_object())
        platform::data::detail::typeFault(j,
                                          "an obstacle is an object: {\"kind\": ..., \"x\": ...}");
    if (!j.contains("kind")) platform::data::detail::missingKey(j, "kind");
    ObstacleDef o;
    readKind(j.at("kind"), o.kind);
    // The defaults go in before readAs(), so that the level's own size and mass overwrite them and
    // not the other way round.
    for (const KindInfo& k : kKinds)
        if (k.kind == o.kind) {
            o.size = k.size;
            o.mass = k.mass;
        }
    switch (o.kind) {
        case Kind::Log:
        case Kind::Pipe:
        case Kind::Tyre:
        case Kind::Crate:
        case Kind::Rock:
            readAs(j, o, kLooseFields);
            break;
        case Kind::Barrel:
            readAs(j, o, kBarrelFields);
            break;
        case Kind::Plank:
            readAs(j, o, kPlankFields);
            // A plank is loose by nature: its field list has no `dynamic` key, so a level cannot
            // switch this off.
            o.dynamic = true;
            break;
        case Kind::Seesaw:
            readAs(j, o, kSeesawFields);
            break;
        case Kind::Bridge:
            readAs(j, o, kBridgeFields);
            break;
        case Kind::Platform:
            readAs(j, o, kPlatformFields);
            break;
        // Containers, blocks, tank traps, trees, buildings and towers end up here. Their list has
        // neither `mass` nor `dynamic`, so the mass stays as the table gives it.
        default:
            readAs(j, o, kStaticFields);
            break;
    }
    return o;
}

}  // namespace

// The starting values readOne() would use, for obstacles made without JSON. No check runs here,
// and what a level has to state, such as x, a bridge's length or a platform's path, is left at
// ObstacleDef's own default for the caller to fill in.
ObstacleDef defaultObstacle(Kind kind) {
    ObstacleDef o;
    o.kind = kind;
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) {
            o.size = k.size;
            o.mass = k.mass;
        }
    o.dynamic = kind == Kind::Plank;
    return o;
}

// Same exact match as readKind(), but an unknown name gives an empty result instead of an
// exception.
std::optional<Kind> obstacleKindNamed(std::string_view name) {
    for (const KindInfo& k : kKinds)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

// Never null: a value without a row gives "obstacle", which is not itself a kind's name and so
// does not convert back.
const char* obstacleKindName(Kind kind) {
    for (const KindInfo& k : kKinds)
        if (k.kind == kind) return k.name;
    return "obstacle";
}

// Appends to `out` without clearing it. If an entry fails, those read before it are already in
// `out`. The limit counts entries, so a row of 30 logs is one of the 300, and an empty list is
// accepted.
void readObstacles(const nlohmann::json& j, std::vector<ObstacleDef>& out) {
    if (!j.is_array() || j.size() > 300)
        throw nlohmann::json::type_error::create(302, "obstacles must be a list of at most 300",
                                                 &j);
    for (const auto& each : j) out.push_back(readOne(each));
}

}  // namespace game
