// Everything along a course, by the spots of its data file. The riding line is z = 0: what the
// bike should meet stands on it (pickups, balls, bottles, props, stones, boxes, the bridge
// planks), what it should only see stands beside it (the push zone and its boulder, the drops).
//
// Objects (names and tags) under "Course<n>":
//   "Point<k>"      tagged "point": a star to ride through (+20)
//   "Ball<k>"       tagged "football": held still until the bike (or a loose ball) touches it (+10)
//   "Bottle<k>"     tagged "bottle": a body of its own once touched (+20)
//   "Prop<k>"       one of the fourteen prop tags: smashed on the way through
//   "Stone<k>", "Plank<k>", "BreakBox<k>"   tagged "redstone", "dropbox", "circlebox": what the
//                   front tyre knocks loose, drops (a bridge falling behind the rider) or bursts
//   "Tape<k>"       tagged "destroy": the start tape, gone 2 s into the run
//   "DropZone<k>"   tagged "dropitem1"/"dropitem2"; "Hazard<k>" tagged "gameover"/"GameOver"
//   "SlowMotion<k>" the lip of a jump watched in slow motion
//   "PushZone", "Boulder", "BoulderStop"    the zone a dropped crate sets pushing, its boulder

#include <string>

#include <glm/gtc/quaternion.hpp>

#include "course/get_points.hpp"
#include "course/helecopter_logic.hpp"
#include "course/push_zone.hpp"
#include "course/released_props.hpp"
#include "course/slow_motion_zone.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/physics.hpp"
#include "scenes/gameplay_parts.hpp"

namespace game::gameplay_parts {

using platform::GameObject;
using platform::Primitive;
using platform::Scene;

namespace {

constexpr float kTrackWidth = 5.0f;
constexpr float kBeside = -1.6f;  // z of what stands beside the riding line
constexpr float kPickupLift = 0.9f;
const glm::vec4 kWhite{0.95f, 0.95f, 0.95f, 1.0f};
const glm::vec4 kRed{0.85f, 0.12f, 0.1f, 1.0f};
const glm::vec4 kWood{0.6f, 0.42f, 0.25f, 1.0f};
const glm::vec4 kSteel{0.55f, 0.57f, 0.6f, 1.0f};

std::string numbered(const char* name, std::size_t k) {
    return name + std::to_string(k + 1);
}

GameObject& placed(Scene& scene, GameObject& group, const std::string& name, const std::string& tag,
                   glm::vec3 at) {
    GameObject& o = scene.createObject(name, &group);
    o.tag = tag;
    o.transform().setLocalPosition(at);
    return o;
}

void buildPickups(Scene& scene, GameObject& group, const CourseData& c) {
    for (std::size_t k = 0; k < c.points.size(); ++k) {
        CourseSpot spot = c.points[k];
        if (spot.up == 0.0f) spot.up = kPickupLift;
        GameObject& p = volume(scene, group, numbered("Point", k), "point", spotPosition(c, spot),
                               glm::vec3(0.7f));
        GameObject& star = scene.createObject(numbered("PointStar", k), &p);
        shape(scene, star, numbered("PointStarLook", k), Primitive::Box, {0.45f, 0.45f, 0.08f}, {},
              {1.0f, 0.85f, 0.15f, 1.0f});
        star.addComponent<Helefan>().speed = 3.0f;  // it turns, frozen game or not
    }
}

void buildBalls(Scene& scene, GameObject& group, const CourseData& c) {
    constexpr float r = 0.22f;
    for (std::size_t k = 0; k < c.balls.size(); ++k) {
        GameObject& ball = placed(scene, group, numbered("Ball", k), "football",
                                  spotPosition(c, c.balls[k]) + glm::vec3(0, r, 0));
        ball.layer = platform::Physics::kIgnoreRaycastLayer;
        ball.addComponent<platform::SphereCollider>().radius = r;
        auto& body = ball.addComponent<platform::RigidBody>();
        body.mass = 0.45f;
        body.isKinematic = true;  // until something releases it
        body.drag = 0.3f;
        ball.addComponent<items>();  // a loose ball releases the next it touches
        GameObject& reach = scene.createObject(numbered("BallReach", k), &ball);
        reach.layer = platform::Physics::kIgnoreRaycastLayer;
        auto& shell = reach.addComponent<platform::SphereCollider>();
        shell.radius = r * 1.5f;
        shell.isTrigger = true;
        shape(scene, ball, numbered("BallLook", k), Primitive::Sphere, glm::vec3(2 * r), {},
              kWhite);
        shape(scene, ball, numbered("BallBand", k), Primitive::Cylinder,
              {2 * r * 1.02f, 0.06f, 2 * r * 1.02f}, {}, {0.1f, 0.1f, 0.1f, 1.0f});
    }
}

void buildBottles(Scene& scene, GameObject& group, const CourseData& c) {
    for (std::size_t k = 0; k < c.bottles.size(); ++k) {
        GameObject& bottle = placed(scene, group, numbered("Bottle", k), "bottle",
                                    spotPosition(c, c.bottles[k]) + glm::vec3(0, 0.2f, 0));
        bottle.layer = platform::Physics::kIgnoreRaycastLayer;
        auto& body = bottle.addComponent<platform::CylinderCollider>();
        body.radius = 0.08f;
        body.height = 0.4f;
        shape(scene, bottle, numbered("BottleLook", k), Primitive::Cylinder, {0.16f, 0.3f, 0.16f},
              {0, -0.05f, 0}, {0.15f, 0.6f, 0.25f, 0.9f});
        shape(scene, bottle, numbered("BottleNeck", k), Primitive::Cylinder, {0.06f, 0.12f, 0.06f},
              {0, 0.15f, 0}, {0.15f, 0.6f, 0.25f, 0.9f});
    }
}

/// How each of the fourteen props looks, by its tag number: a few boxes each.
void propLook(Scene& scene, GameObject& prop, int k) {
    auto part = [&](const char* n, glm::vec3 size, glm::vec3 at, glm::vec4 color) {
        shape(scene, prop, prop.name + n, Primitive::Box, size, at, color);
    };
    const glm::vec4 accents[] = {kRed,
                                 kRed,
                                 {0.95f, 0.5f, 0.1f, 1},
                                 {0.2f, 0.5f, 0.9f, 1},
                                 kWood,
                                 {0.9f, 0.2f, 0.5f, 1},
                                 {0.3f, 0.8f, 0.4f, 1},
                                 kWood,
                                 {0.85f, 0.7f, 0.2f, 1},
                                 {0.5f, 0.35f, 0.2f, 1},
                                 {0.3f, 0.3f, 0.8f, 1},
                                 {0.8f, 0.3f, 0.3f, 1},
                                 {1.0f, 0.8f, 0.0f, 1},
                                 {1.0f, 0.5f, 0.0f, 1}};
    const glm::vec4 accent = accents[k];
    switch (k) {
        case 0:  // speed10, speed20: a round sign on a pole
        case 1:
            part("Pole", {0.08f, 1.6f, 0.08f}, {0, 0.8f, 0}, kSteel);
            part("Face", {0.06f, 0.7f, 0.7f}, {0, 1.8f, 0}, kWhite);
            part("Ring", {0.05f, 0.8f, 0.8f}, {0.02f, 1.8f, 0}, accent);
            break;
        case 2:  // barrier2: a striped barrier across the track
            for (int s = 0; s < 5; ++s)
                part("Stripe", {0.15f, 0.3f, 0.9f}, {0, 0.8f, -1.8f + 0.9f * s},
                     s % 2 ? kWhite : accent);
            part("Legs", {0.1f, 0.8f, 4.0f}, {0, 0.4f, 0}, kSteel);
            break;
        case 3:  // billboard1, 2, 3: a board on two legs
        case 5:
        case 6:
            part("LegA", {0.12f, 2.0f, 0.12f}, {0, 1.0f, -1.4f}, kSteel);
            part("LegB", {0.12f, 2.0f, 0.12f}, {0, 1.0f, 1.4f}, kSteel);
            part("Board", {0.1f, 1.2f, 3.2f}, {0, 2.4f, 0}, accent);
            break;
        case 4:  // folding1, folding5: folding chairs and a table
        case 7:
            part("Seat", {0.5f, 0.06f, 0.5f}, {0, 0.5f, 0}, accent);
            part("Back", {0.06f, 0.5f, 0.5f}, {-0.25f, 0.8f, 0}, accent);
            part("Frame", {0.45f, 0.5f, 0.04f}, {0, 0.25f, 0}, kSteel);
            break;
        case 8:  // Cart1: a hand cart
            part("Bed", {1.0f, 0.4f, 0.7f}, {0, 0.6f, 0}, accent);
            part("Axle", {0.1f, 0.1f, 0.9f}, {0, 0.3f, 0}, kSteel);
            break;
        case 9:  // bench1: a park bench
            part("Seat", {0.5f, 0.08f, 1.6f}, {0, 0.45f, 0}, accent);
            part("Back", {0.08f, 0.45f, 1.6f}, {-0.25f, 0.75f, 0}, accent);
            break;
        case 10:  // booth1, booth2: a ticket booth
        case 11:
            part("Walls", {1.0f, 2.0f, 1.0f}, {0, 1.0f, 0}, accent);
            part("Roof", {1.3f, 0.15f, 1.3f}, {0, 2.1f, 0}, kWhite);
            break;
        case 12:  // warning: a triangle on a pole
            part("Pole", {0.08f, 1.4f, 0.08f}, {0, 0.7f, 0}, kSteel);
            part("Face", {0.05f, 0.6f, 0.7f}, {0, 1.6f, 0}, accent);
            break;
        default:  // detour: an arrow board
            part("Pole", {0.08f, 1.3f, 0.08f}, {0, 0.65f, 0}, kSteel);
            part("Board", {0.05f, 0.4f, 1.2f}, {0, 1.5f, 0}, accent);
            part("Head", {0.05f, 0.6f, 0.3f}, {0, 1.5f, 0.7f}, accent);
    }
}

void buildPropsToSmash(Scene& scene, GameObject& group, const CourseData& c) {
    for (std::size_t k = 0; k < c.props.size(); ++k) {
        const CourseTagged& p = c.props[k];
        GameObject& prop = volume(scene, group, numbered("Prop", k), p.tag,
                                  spotPosition(c, {p.x, 0.0f}) + glm::vec3(0, 1.2f, 0),
                                  {0.8f, 2.4f, kTrackWidth * 0.8f});
        GameObject& look = scene.createObject(prop.name + "Look", &prop);
        look.transform().setLocalPosition({0, -1.2f, 0});
        propLook(scene, look, GetPoints::propNumber(p.tag));
    }
}

/// Stones, bridge planks and breakable boxes: solid, so that the front tyre meets them.
void buildTyreTargets(Scene& scene, GameObject& group, const CourseData& c) {
    struct Kind {
        const std::vector<CourseSpot>* spots;
        const char* name;
        const char* tag;
        glm::vec3 size;
        float lift;  // of the centre over the ground: a plank's top is the ground's
        glm::vec4 color;
    };
    const Kind kinds[] = {
        {&c.stones, "Stone", "redstone", {0.3f, 0.12f, 0.5f}, 0.06f, {0.6f, 0.25f, 0.2f, 1}},
        {&c.dropBoxes, "Plank", "dropbox", {1.0f, 0.12f, 2.2f}, -0.06f, kWood},
        {&c.circleBoxes,
         "BreakBox",
         "circlebox",
         {0.3f, 0.12f, 0.7f},
         0.06f,
         {0.75f, 0.55f, 0.3f, 1}},
    };
    for (const Kind& kind : kinds) {
        for (std::size_t k = 0; k < kind.spots->size(); ++k) {
            GameObject& o = placed(scene, group, numbered(kind.name, k), kind.tag,
                                   spotPosition(c, (*kind.spots)[k]) + glm::vec3(0, kind.lift, 0));
            o.addComponent<platform::BoxCollider>().size = kind.size;
            shape(scene, o, o.name + "Look", Primitive::Box, kind.size, {}, kind.color);
        }
    }
}

void buildStartTapes(Scene& scene, GameObject& group, const CourseData& c) {
    for (std::size_t k = 0; k < c.destroy.size(); ++k) {
        GameObject& tape =
            placed(scene, group, numbered("Tape", k), "destroy", spotPosition(c, c.destroy[k]));
        shape(scene, tape, tape.name + "Band", Primitive::Box, {0.04f, 0.08f, kTrackWidth},
              {0, 1.0f, 0}, kRed);
        for (float z : {-kTrackWidth * 0.5f, kTrackWidth * 0.5f})
            shape(scene, tape, tape.name + "Post", Primitive::Box, {0.06f, 1.1f, 0.06f},
                  {0, 0.55f, z}, kWhite);
    }
}

void buildZonesAlong(Scene& scene, GameObject& group, const CourseData& c) {
    for (std::size_t k = 0; k < c.dropZones.size(); ++k) {
        const CourseTagged& d = c.dropZones[k];
        GameObject& zone = volume(scene, group, numbered("DropZone", k), d.tag,
                                  spotPosition(c, {d.x, 2.0f}), {1.5f, 4.0f, kTrackWidth});
        shape(scene, zone, zone.name + "Mark", Primitive::Box, {1.5f, 0.02f, kTrackWidth},
              {0, -1.98f, 0}, {1.0f, 0.75f, 0.0f, 0.8f});
    }
    for (std::size_t k = 0; k < c.hazards.size(); ++k) {
        const CourseTagged& h = c.hazards[k];
        // Below the track, where a rider who misses the jump comes down.
        const glm::vec3 at = spotPosition(c, {h.x + h.length * 0.5f, -4.5f});
        GameObject& zone = volume(scene, group, numbered("Hazard", k), h.tag, at,
                                  {h.length, 3.0f, kTrackWidth * 2});
        shape(scene, zone, zone.name + "Water", Primitive::Box, {h.length, 0.1f, kTrackWidth * 2},
              {0, 1.0f, 0}, {0.1f, 0.35f, 0.7f, 0.85f});
    }
    for (std::size_t k = 0; k < c.slowMotion.size(); ++k)
        volume(scene, group, numbered("SlowMotion", k), "Untagged",
               spotPosition(c, {c.slowMotion[k], 2.0f}), {0.6f, 4.0f, kTrackWidth})
            .addComponent<SlowMotionZone>();
}

/// The push zone beside the track, which a dropped crate sets going, and the boulder it rolls
/// along the track (to a stop at the far end).
void buildPushZone(Scene& scene, GameObject& group, const CourseData& c) {
    if (!c.push) return;
    GameObject& zone = volume(scene, group, "PushZone", "Untagged",
                              spotPosition(c, {c.push->zone, 1.2f}) + glm::vec3(0, 0, kBeside),
                              {1.4f, 2.4f, 2.5f});  // turned: 2.5 m along the track
    zone.transform().setLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    auto& push = zone.addComponent<playertriggercontroller>();
    push.force = c.push->force;
    shape(scene, zone, "PushZoneFloor", Primitive::Box, {1.4f, 0.05f, 2.5f}, {0, -1.18f, 0},
          {0.2f, 0.7f, 0.9f, 0.8f});

    constexpr float r = 0.6f;
    GameObject& boulder = placed(scene, group, "Boulder", "Untagged",
                                 spotPosition(c, {c.push->target, r}) + glm::vec3(0, 0, kBeside));
    boulder.addComponent<platform::SphereCollider>().radius = r;
    auto& body = boulder.addComponent<platform::RigidBody>();
    body.mass = 80.0f;
    body.drag = 3.0f;
    body.constraints = platform::RigidbodyConstraints::FreezePositionZ;
    shape(scene, boulder, "BoulderLook", Primitive::Sphere, glm::vec3(2 * r), {},
          {0.45f, 0.42f, 0.4f, 1.0f});
    push.targert = boulder;

    const float end = trackFinishX(c.track) + c.track.runOut - 1.0f;
    GameObject& stop = placed(scene, group, "BoulderStop", "Untagged",
                              spotPosition(c, {end, 1.0f}) + glm::vec3(0, 0, kBeside));
    stop.addComponent<platform::BoxCollider>().size = {0.5f, 2.0f, 1.6f};
    shape(scene, stop, "BoulderStopLook", Primitive::Box, {0.5f, 2.0f, 1.6f}, {}, kSteel);
}

}  // namespace

glm::vec3 spotPosition(const CourseData& c, const CourseSpot& spot) {
    return {spot.x, trackHeightAt(c.track, spot.x) + spot.up, 0.0f};
}

void buildCourseProps(Scene& scene, GameObject& group, const CourseData& c) {
    buildPickups(scene, group, c);
    buildBalls(scene, group, c);
    buildBottles(scene, group, c);
    buildPropsToSmash(scene, group, c);
    buildTyreTargets(scene, group, c);
    buildStartTapes(scene, group, c);
    buildZonesAlong(scene, group, c);
    buildPushZone(scene, group, c);
}

}  // namespace game::gameplay_parts
