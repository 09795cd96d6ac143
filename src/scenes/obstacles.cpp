// Building a level's obstacles: where each stands, its solid shape and its drawn one, and the
// loose pieces on real physics. The jointed ones (seesaw, bridge) and the moving platform are in
// obstacle_joints.cpp, the rocks' shape in obstacle_rock.cpp.

#include "scenes/obstacles.hpp"

#include <algorithm>
#include <map>

#include <fmt/format.h>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "scenes/obstacle_parts.hpp"

namespace game {

using platform::GameObject;
using platform::Primitive;
using platform::Surface;
using Kind = ObstacleDef::Kind;

namespace obstacle_parts {

namespace {

// A colour of exactly zero marks a kind painted in the theme's colour, so pure black cannot be
// given in this table.
struct KindLook {
    Kind kind;
    Surface surface;
    glm::vec3 color;
};

// What each kind is made of unless the level says: wood is brown, steel grey, paint the theme's.
constexpr KindLook kLooks[] = {
    {Kind::Log, Surface::Wood, {0.42f, 0.29f, 0.17f}},
    {Kind::Pipe, Surface::Rust, {0.5f, 0.32f, 0.2f}},
    {Kind::Tyre, Surface::Rubber, {0.09f, 0.09f, 0.1f}},
    {Kind::Crate, Surface::Wood, {0.62f, 0.46f, 0.26f}},
    {Kind::Container, Surface::Paint, {0.0f, 0.0f, 0.0f}},  // the theme's paint
    {Kind::Block, Surface::Concrete, {0.66f, 0.65f, 0.62f}},
    {Kind::TankTrap, Surface::Rust, {0.36f, 0.24f, 0.16f}},
    {Kind::Rock, Surface::Rock, {0.52f, 0.49f, 0.45f}},
    {Kind::Barrel, Surface::Paint, {0.0f, 0.0f, 0.0f}},
    {Kind::Seesaw, Surface::Wood, {0.58f, 0.42f, 0.24f}},
    {Kind::Bridge, Surface::Wood, {0.55f, 0.4f, 0.23f}},
    {Kind::Plank, Surface::Wood, {0.66f, 0.5f, 0.3f}},
    {Kind::Platform, Surface::Metal, {0.55f, 0.58f, 0.62f}},
    {Kind::Tree, Surface::Wood, {0.35f, 0.25f, 0.15f}},
    {Kind::Building, Surface::Brick, {0.62f, 0.36f, 0.28f}},
    {Kind::Tower, Surface::Metal, {0.6f, 0.62f, 0.64f}},
};

}  // namespace

// Three layers, later ones winning: plain in the theme's paint, the kind's row in kLooks, then
// what the level gives. Surface and colour are overridden separately, so a log given only a colour
// stays Wood.
Material materialOf(const ObstacleDef& o, const LevelTheme& theme) {
    Material m{Surface::Plain, theme.paint};
    for (const KindLook& k : kLooks)
        if (k.kind == o.kind) m = {k.surface, k.color == glm::vec3(0.0f) ? theme.paint : k.color};
    if (o.surface) m.surface = *o.surface;
    if (o.color) m.color = theme.color(*o.color);
    return m;
}

void drawShape(GameObject& o, Primitive shape, glm::vec3 size, const Material& m) {
    auto& r = o.addComponent<platform::MeshRenderer>();
    r.shape = shape;
    r.size = size;
    r.surface = m.surface;
    r.color = glm::vec4(m.color, 1.0f);
}

// The turn sits on a child, because turning `o` itself would also turn its collider, which already
// lies along z.
void drawRoundAcross(Placed& p, GameObject& o, glm::vec3 size, const Material& m) {
    // The cylinder mesh stands along y: a child turns the look onto the z axis.
    GameObject& look = p.scene.createObject(o.name + "Look", &o);
    look.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    // Sizes arrive as along, up, across, but the mesh's own y becomes z after the turn, so the
    // last two swap: a log of {0.6, 0.6, 3} is drawn as a cylinder of {0.6, 3, 0.6}.
    drawShape(look, Primitive::Cylinder, {size.x, size.z, size.y}, m);
}

void makeLoose(GameObject& o, float mass) {
    auto& body = o.addComponent<platform::RigidBody>();
    body.mass = mass;
    body.angularDrag = 0.2f;
    // Leaves x, y and rotation about z free; without the locks a knock could push the piece off
    // the riding line or turn it sideways.
    body.constraints = platform::RigidbodyConstraints::FreezePositionZ |
                       platform::RigidbodyConstraints::FreezeRotationX |
                       platform::RigidbodyConstraints::FreezeRotationY;
}

// Takes the highest ground over the span, not the height at its middle, so that on a slope or a
// bump the piece rests on the top point instead of sinking into it.
float groundUnder(const TrackProfile& profile, float x0, float x1) {
    return profileHighestBetween(profile, x0, x1);
}

}  // namespace obstacle_parts

namespace {

using namespace obstacle_parts;

/// One solid piece of a simple kind, its middle at `centre`.
void simplePiece(Placed& p, GameObject& o) {
    const ObstacleDef& d = p.def;
    const Material m = materialOf(d, p.theme);
    const glm::vec3 s = d.size;
    switch (d.kind) {
        case Kind::Log:
        case Kind::Pipe:
        case Kind::Tyre: {
            auto& c = o.addComponent<platform::CylinderCollider>();
            c.radius = s.x * 0.5f;
            c.height = s.z;
            // Direction 2 is the z axis, so the collider matches the look drawRoundAcross turns;
            // s.y is not read for these kinds.
            c.direction = 2;
            drawRoundAcross(p, o, {s.x, s.x, s.z}, m);
            break;
        }
        case Kind::Barrel: {
            auto& c = o.addComponent<platform::CylinderCollider>();
            c.radius = s.x * 0.5f;
            c.height = d.upright ? s.y : s.z;
            // Height and axis change together: an upright barrel is s.y tall along y and needs no
            // turned child, a lying one is s.z long along z.
            c.direction = d.upright ? 1 : 2;
            if (d.upright)
                drawShape(o, Primitive::Cylinder, {s.x, s.y, s.x}, m);
            else
                drawRoundAcross(p, o, {s.x, s.x, s.z}, m);
            break;
        }
        case Kind::TankTrap:
            tankTrap(p, o, m);
            break;
        case Kind::Rock:
            rock(p, o, m);
            break;
        default:
            o.addComponent<platform::BoxCollider>().size = s;
            drawShape(o, Primitive::Box, s, m);
            break;
    }
    if (d.dynamic) makeLoose(o, d.mass);
}

/// Scenery: a tree is a trunk under a crown, a building and a tower a block each.
void scenery(Placed& p, GameObject& o) {
    const ObstacleDef& d = p.def;
    const Material m = materialOf(d, p.theme);
    if (d.kind != Kind::Tree) {
        o.addComponent<platform::BoxCollider>().size = d.size;
        drawShape(o, Primitive::Box, d.size, m);
        return;
    }
    // The trunk takes 45% of the height, the crown the rest, measured from an origin at
    // mid-height. For a tree 4 high the trunk is 1.8 centred at -1.1, spanning -2 to -0.2, and the
    // crown is 2.2 centred at 0.9, spanning -0.2 to 2.
    const float trunk = d.size.y * 0.45f;
    auto& c = o.addComponent<platform::CylinderCollider>();
    // The minimum takes over for trees narrower than 1.5, whose 8% would fall below 0.12.
    c.radius = std::max(0.12f, d.size.x * 0.08f);
    c.height = trunk;
    c.center = glm::vec3(0.0f, trunk * 0.5f - d.size.y * 0.5f, 0.0f);
    GameObject& stem = p.scene.createObject(o.name + "Trunk", &o);
    stem.transform().setLocalPosition(c.center.get());
    drawShape(stem, Primitive::Cylinder, {c.radius * 2.0f, trunk, c.radius * 2.0f}, m);
    // The crown gets no collider, so only the trunk is solid.
    GameObject& crown = p.scene.createObject(o.name + "Crown", &o);
    crown.transform().setLocalPosition({0.0f, trunk * 0.5f, 0.0f});
    // Leaves come from the theme's land and not from `m`: a colour or surface in the level changes
    // only the trunk.
    Material leaves{Surface::Grass, p.theme.land.color * 0.75f};
    drawShape(crown, Primitive::Sphere, {d.size.x, d.size.y - trunk, d.size.z}, leaves);
}

std::string baseName(const ObstacleDef& d, std::size_t index) {
    if (!d.name.empty()) return d.name;
    std::string kind = obstacleKindName(d.kind);
    kind[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(kind[0])));
    return kind + std::to_string(index);
}

/// The pieces of a row or a stack of one obstacle of a simple kind.
void placePieces(Placed& p, GameObject& parent, const std::string& name) {
    const ObstacleDef& d = p.def;
    const float spacing = d.spacing.value_or(d.size.x);
    const float h = obstaclePieceHeight(d);
    // The larger of the two, not their product: with both above 1, each further piece moves along
    // and up at once.
    const int pieces = std::max(d.count, d.stack);
    for (int i = 0; i < pieces; ++i) {
        const float x = d.x + (d.count > 1 ? spacing * static_cast<float>(i) : 0.0f);
        // Each piece measures the ground beneath itself, so a row follows the terrain; a given y
        // replaces that ground height, and lift is added to either.
        const float base =
            d.y.value_or(groundUnder(p.profile, x - d.size.x * 0.5f, x + d.size.x * 0.5f)) + d.lift;
        // The base is the underside but the position is the middle: two containers 2.5 high on
        // ground at 0 get centres 1.25 and 3.75.
        const float y = base + h * 0.5f + (d.stack > 1 ? h * static_cast<float>(i) : 0.0f);
        GameObject& o =
            p.scene.createObject(pieces == 1 ? name : fmt::format("{}.{}", name, i), &parent);
        o.tag = "ground";
        o.transform().setLocalPosition({x, y, d.z});
        o.transform().setLocalRotation(
            glm::angleAxis(glm::radians(d.angle), glm::vec3(0.0f, 0.0f, 1.0f)));
        if (d.kind == Kind::Tree || d.kind == Kind::Building || d.kind == Kind::Tower)
            scenery(p, o);
        else
            simplePiece(p, o);
    }
}

}  // namespace

// Must agree with the collider sizes set in simplePiece, since placePieces uses it both to stand a
// piece on its base and to space a stack; a mismatch leaves gaps or overlaps.
float obstaclePieceHeight(const ObstacleDef& d) {
    switch (d.kind) {
        case Kind::Log:
        case Kind::Pipe:
        case Kind::Tyre:
            return d.size.x;
        case Kind::Barrel:
            return d.upright ? d.size.y : d.size.x;
        default:
            return d.size.y;
    }
}

void buildObstacles(platform::Scene& scene, const std::vector<ObstacleDef>& obstacles,
                    const TrackProfile& profile, const LevelTheme& theme) {
    if (obstacles.empty()) return;
    GameObject& root = scene.createObject("Obstacles");
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const ObstacleDef& d = obstacles[i];
        Placed p{scene, d, profile, theme};
        // The index counts the whole list, not each kind: an unnamed crate followed by an unnamed
        // log gives Crate0 and Log1.
        const std::string name = baseName(d, i);
        switch (d.kind) {
            case Kind::Seesaw:
                seesaw(p, root, name);
                break;
            case Kind::Bridge:
                bridge(p, root, name);
                break;
            case Kind::Platform:
                platform(p, root, name);
                break;
            default:
                placePieces(p, root, name);
                break;
        }
    }
}

}  // namespace game
