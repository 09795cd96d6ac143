/*
 * Builds the shapes of the bikes, the bicycle and the rider's gear from boxes, tubes, lathes and
 * extruded outlines. A vehicle's space has x forward, y up and z across, with the tyres standing
 * on y = 0. Heights are offsets from the wheel radius and most lengths scale with the wheelbase,
 * so frameOf can give the frame, swingarm and fork the same joints. machineLayout names each
 * piece's origin; machinePieces hands that origin to the piece's builder, which shifts the mesh
 * back by it, so that placing the piece there joins the machine up again. Meshes are built late,
 * from values copied into the lambdas.
 */
#include "scenes/bike_model.hpp"

// Sections: the body styles · wheels · the motorbike's frame, forks and swingarm · the bicycle ·
// the rider's gear.

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/mesh_builder.hpp"

namespace game {

namespace m = platform::meshes;
using platform::Mesh;
using platform::MeshSource;
using platform::Surface;
using platform::meshes::append;

namespace {

// --- the body styles ----------------------------------------------------------------------------

/// What sets one motorbike's shape apart from another's.
struct Style {
    const char* name;
    // Metres along the bike for the lengths, which tankAndSeat multiplies by the length scale; the
    // heights and rises are used as they stand.
    float tankLength, tankHeight, tankRise;  // the tank's side view; rise: front above back
    float seatLength, seatRise;
    float tyre;  // the tyre's section radius
    // The fairing and the number plates compete for the place of the headlamp: barsAndLights tries
    // the fairing first, then the front plate, then the lamp.
    bool knobbly, highExhaust, highFenders, fairing, numberPlates;
    float tube;    // the frame's tubes
    // Scales the block and the size of the fins, but not the engine's centre, which frameOf fixes.
    float engine;  // the engine block's scale
};

// The rows are filled by position, so a new field in Style has to be added at the same place in
// each of them. The first row is also what styleOf falls back to.
constexpr std::array<Style, 8> kStyles{{
    {"trail", 0.40f, 0.17f, 0.04f, 0.52f, 0.00f, 0.055f, true, false, false, false, false, 0.024f,
     1.0f},
    {"scrambler", 0.38f, 0.15f, 0.00f, 0.56f, -0.02f, 0.058f, true, true, false, false, false,
     0.026f, 1.05f},
    {"enduro", 0.34f, 0.16f, 0.06f, 0.62f, 0.05f, 0.055f, true, false, true, false, true, 0.022f,
     0.95f},
    {"motocross", 0.30f, 0.15f, 0.08f, 0.66f, 0.08f, 0.052f, true, true, true, false, true, 0.020f,
     0.9f},
    {"naked", 0.44f, 0.20f, 0.05f, 0.46f, -0.03f, 0.060f, false, false, false, false, false, 0.030f,
     1.2f},
    {"muscle", 0.48f, 0.22f, 0.02f, 0.44f, -0.06f, 0.068f, false, false, false, false, false,
     0.034f, 1.35f},
    {"sport", 0.40f, 0.19f, 0.07f, 0.40f, 0.04f, 0.060f, false, true, false, true, false, 0.030f,
     1.15f},
    {"racer", 0.36f, 0.18f, 0.09f, 0.36f, 0.07f, 0.058f, false, true, false, true, true, 0.028f,
     1.1f},
}};

// Returns a reference into the constant table, so callers may keep its address. A name that is not
// in the table gives the first style, "trail", without any sign of it; isBikeStyle is the way to
// find out beforehand.
const Style& styleOf(const VehicleDef& def) {
    for (const Style& s : kStyles)
        if (def.style == s.name) return s;
    return kStyles[0];
}

const glm::vec3 kRubber{0.07f, 0.07f, 0.075f};
const glm::vec3 kChrome{0.82f, 0.83f, 0.86f};
const glm::vec3 kDarkMetal{0.22f, 0.22f, 0.24f};
const glm::vec3 kSeat{0.1f, 0.1f, 0.11f};
const glm::vec3 kGlass{0.12f, 0.16f, 0.2f};
const glm::vec3 kPlate{0.95f, 0.95f, 0.92f};
const glm::vec3 kGlove{0.12f, 0.12f, 0.13f};
const glm::vec3 kBoot{0.1f, 0.1f, 0.11f};

glm::mat4 at(glm::vec3 p) {
    return glm::translate(glm::mat4(1.0f), p);
}
// The turn is applied first, about the shape's own origin, and the move after it, so p is where
// the shape's centre ends up whatever the angle.
glm::mat4 turnedZ(glm::vec3 p, float radians) {
    return glm::rotate(at(p), radians, glm::vec3(0, 0, 1));
}
/// A lathe's y axis laid along z (an axle) or along x (a light, a silencer).
glm::mat4 alongZ(glm::vec3 p) {
    // A quarter turn about x takes +y to +z.
    return glm::rotate(at(p), glm::half_pi<float>(), glm::vec3(1, 0, 0));
}
// A quarter turn backwards about z takes +y to +x, so the top of a lathe's profile ends up facing
// forward.
glm::mat4 alongX(glm::vec3 p) {
    return glm::rotate(at(p), -glm::half_pi<float>(), glm::vec3(0, 0, 1));
}

/// A bar of `width` x `thick` between two points in the x-y plane.
void strut(Mesh& into, glm::vec2 a, glm::vec2 b, float z, float width, float thick, glm::vec3 color,
           Surface surface) {
    // The box is made with its length along x and then turned to the angle of b - a, which leaves
    // `width` across the bar in the x-y plane and `thick` along z.
    const glm::vec2 d = b - a;
    const glm::vec2 mid = (a + b) * 0.5f;
    // The bevel follows the thinner side: at 0.3 of it, the two bevels take 0.6 of that side and
    // can't meet in the middle.
    append(into, m::bevelledBox({glm::length(d), width, thick}, std::min(width, thick) * 0.3f),
           turnedZ({mid, z}, std::atan2(d.y, d.x)), color, surface);
}

// --- wheels -------------------------------------------------------------------------------------

Mesh wheelMesh(float radius, float section, bool knobbly, int spokes, glm::vec3 rimColor) {
    // The wheel is built round the origin with its axle along z, so its piece's origin must be the
    // axle and it can spin about it.
    Mesh w;
    // The torus's major radius runs to the middle of the tyre's section, so taking the section off
    // puts the tyre's outside, before any tread, at `radius`.
    const float tyreMajor = radius - section;
    append(w,
           m::torus({.major = tyreMajor,
                     .minor = section,
                     .segments = 56,
                     .sides = 10,
                     .treadKnobs = knobbly ? 40 : 0,
                     .treadDepth = knobbly ? section * 0.22f : 0.0f}),
           glm::mat4(1.0f), kRubber, Surface::Rubber);
    // Sinks the rim into the inside of the tyre so that no gap shows. With radius 0.33 and section
    // 0.055 the tyre's middle is at 0.275 and its inner edge at 0.22; the rim's centre comes to
    // 0.228, and its 0.013 tube reaches 0.241, well within the rubber.
    const float rim = tyreMajor - section * 0.85f;
    append(w, m::torus({.major = rim, .minor = 0.013f, .segments = 40, .sides = 6}),
           glm::mat4(1.0f), rimColor, Surface::Metal);
    const float hub = 0.045f;
    append(w, m::lathe({{0.0f, -0.07f}, {hub, -0.07f}, {hub, 0.07f}, {0.0f, 0.07f}}, 16),
           alongZ({0, 0, 0}), kDarkMetal, Surface::Metal);
    for (int s = 0; s < spokes; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(spokes);
        // Even spokes start on one side of the hub and odd ones on the other, 0.05 out, within the
        // hub's half width of 0.07. At the rim they close to 0.01 from the middle, which gives the
        // wheel its dished look.
        const float side = s % 2 == 0 ? 0.05f : -0.05f;
        const glm::vec3 from{std::cos(a) * hub, std::sin(a) * hub, side};
        const float b = a + 0.35f;  // crossed spokes, as laced wheels have
        const glm::vec3 to{std::cos(b) * rim, std::sin(b) * rim, side * 0.2f};
        append(w, m::tube({from, to}, 0.0035f, 4), glm::mat4(1.0f), kChrome, Surface::Metal);
    }
    return w;
}

// --- the motorbike
// --------------------------------------------------------------------------------

/// The places on a motorbike everything is hung from, in the vehicle's space.
struct Frame {
    // The scale is for lengths along x; heights are added to r unscaled, so a longer wheelbase
    // stretches the bike without making it taller.
    float r, s;                  // wheel radius, length scale against the standard bike
    glm::vec2 headTop, headLow;  // the steering head
    glm::vec2 pivot;             // the swingarm's pivot
    glm::vec2 engine;
    glm::vec2 bars;
};

// Derives the joints that the separate pieces share. For a wheelbase of 1.36, s is 1 and h is
// 0.68, so the top of the head is at x = 0.48, the pivot at -0.14 and the bars at 0.544. Moving a
// point here moves it in the frame, the swingarm and the fork together, which keeps them touching.
Frame frameOf(const VehicleDef& def) {
    const float r = def.wheelRadius, s = def.wheelBase / 1.36f, h = def.wheelBase * 0.5f;
    return {r,
            s,
            {h - 0.2f * s, r + 0.78f},
            {h - 0.14f * s, r + 0.56f},
            {-0.14f * s, r + 0.22f},
            {0.04f * s, r + 0.26f},
            {def.wheelBase * 0.4f, r + 0.98f}};
}

void tankAndSeat(Mesh& into, const Frame& f, const Style& st, glm::vec3 paint) {
    // For the trail style at scale 1 the tank runs from x = -0.04 to 0.36, its underside at r +
    // 0.6 and its highest point at r + 0.6 + 0.17 + 0.04 = r + 0.81.
    const float x0 = -0.04f * f.s, x1 = x0 + st.tankLength * f.s, y0 = f.r + 0.6f;
    const float top = y0 + st.tankHeight;
    // The outlines extruded in this function and for the fairing list their points
    // counterclockwise as seen from +z; a point added to one has to go in at its place in that
    // order.
    const std::vector<glm::vec2> tank{{x0, y0},
                                      {x1, y0 + 0.04f},
                                      {x1 + 0.02f, top + st.tankRise - 0.03f},
                                      {x1 - 0.06f, top + st.tankRise},
                                      {(x0 + x1) * 0.5f, top + st.tankRise * 0.5f},
                                      {x0, top - 0.03f}};
    append(into, m::extrude(tank, 0.27f, true), glm::mat4(1.0f), paint, Surface::Paint);
    // The seat is measured backwards from the tank's rear edge, x0, and its front points reach
    // 0.02 past that edge into the tank, so the two stay joined at any tank or seat length.
    const float sy = f.r + 0.66f + st.seatRise, back = x0 - st.seatLength * f.s;
    const std::vector<glm::vec2> seat{{back, sy - 0.03f},
                                      {x0 + 0.02f, sy - 0.06f},
                                      {x0 + 0.02f, sy + 0.02f},
                                      {x0 - 0.1f, sy + 0.07f},
                                      {back + 0.04f, sy + 0.06f}};
    append(into, m::extrude(seat, 0.22f, true), glm::mat4(1.0f), kSeat, Surface::Cloth);
    // The tail under the seat, in the bike's colour.
    const std::vector<glm::vec2> tail{{back - 0.02f, sy - 0.02f},
                                      {x0 - 0.05f, sy - 0.12f},
                                      {x0 - 0.05f, sy - 0.05f},
                                      {back - 0.1f, sy + (st.highFenders ? 0.06f : 0.0f)}};
    append(into, m::extrude(tail, 0.18f, true), glm::mat4(1.0f), paint, Surface::Paint);
}

void engineAndExhaust(Mesh& into, const Frame& f, const Style& st) {
    const float e = st.engine;
    append(into, m::bevelledBox(glm::vec3(0.34f, 0.26f, 0.22f) * e, 0.04f), at({f.engine, 0.0f}),
           kDarkMetal, Surface::Metal);
    // The cylinder with its cooling fins, leaning forward.
    for (int fin = 0; fin < 5; ++fin) {
        // The step between fins is only partly scaled: the rise of 0.035 grows with e, while the
        // forward step of 0.015 does not. At e = 1 the block's top is 0.13 above the engine's
        // centre and the fins' centres run from 0.14 to 0.28.
        const glm::vec3 p{f.engine.x + 0.06f * e + 0.015f * fin,
                          f.engine.y + 0.14f * e + 0.035f * fin, 0.0f};
        append(into, m::bevelledBox(glm::vec3(0.2f, 0.018f, 0.2f) * e, 0.006f), turnedZ(p, 0.3f),
               kChrome * 0.8f, Surface::Metal);
    }
    const float z = -0.13f;  // on the side the camera sees
    // Half of z keeps the pipe's start inside the block, whose half width is 0.11 at scale 1, so
    // the open end is hidden.
    const glm::vec3 port{f.engine.x + 0.16f * e, f.engine.y + 0.12f, z * 0.5f};
    std::vector<glm::vec3> pipe;
    if (st.highExhaust)
        pipe = {port,
                {f.engine.x + 0.05f, f.r + 0.42f, z},
                {-0.2f * f.s, f.r + 0.52f, z},
                {-0.38f * f.s, f.r + 0.58f, z}};
    else
        pipe = {port,
                {f.engine.x + 0.18f, f.r + 0.1f, z},
                {-0.1f * f.s, f.r + 0.08f, z},
                {-0.36f * f.s, f.r + 0.26f, z}};
    append(into, m::tube(pipe, 0.022f, 8), glm::mat4(1.0f), kChrome, Surface::Metal);
    // The last point of either route is the exhaust's tip. exhaustTip repeats these coordinates,
    // so a change to the end of a pipe has to be made there too.
    const glm::vec3 end = pipe.back();
    const float slope =
        std::atan2(end.y - pipe[pipe.size() - 2].y, end.x - pipe[pipe.size() - 2].x);
    // The added quarter turn points the lathe's +y back along the pipe, against its last stretch.
    // The silencer therefore starts at the tip and sleeves 0.3 forward over the pipe rather than
    // sticking out behind it.
    append(into,
           m::lathe({{0.0f, 0.0f},
                     {0.035f, 0.0f},
                     {0.045f, 0.05f},
                     {0.045f, 0.26f},
                     {0.03f, 0.3f},
                     {0.0f, 0.3f}},
                    14),
           glm::rotate(at(end), slope + glm::pi<float>() * 0.5f, glm::vec3(0, 0, 1)),
           kDarkMetal * 1.3f, Surface::Metal);
}

void frameTubes(Mesh& into, const Frame& f, const Style& st, glm::vec3 paint) {
    // Shared by the upper tubes and the tail tubes, so that they meet under the seat.
    const glm::vec2 seatJoint{-0.14f * f.s, f.r + 0.6f};
    for (float z : {-0.06f, 0.06f}) {
        // The tubes of both sides start at z = 0 on the steering head and spread to 0.06 either
        // side, so the pair closes to one point at the front. The upper one passes under the tank
        // to the seat joint and drops to the pivot; the lower one cradles the engine.
        append(
            into,
            m::tube({{f.headTop, 0.0f}, {0.1f * f.s, f.r + 0.64f, z}, {seatJoint, z}, {f.pivot, z}},
                    st.tube, 8),
            glm::mat4(1.0f), paint, Surface::Paint);
        append(into,
               m::tube({{f.headLow, 0.0f},
                        {0.22f * f.s, f.r + 0.12f, z},
                        {-0.08f * f.s, f.r + 0.1f, z},
                        {f.pivot, z}},
                       st.tube * 0.9f, 8),
               glm::mat4(1.0f), paint, Surface::Paint);
        append(into, m::tube({{seatJoint, z}, {-0.52f * f.s, f.r + 0.66f, z}}, st.tube * 0.7f, 6),
               glm::mat4(1.0f), paint * 0.8f, Surface::Paint);
    }
    append(into, m::tube({{f.headLow, 0.0f}, {f.headTop, 0.0f}}, 0.04f, 10), glm::mat4(1.0f), paint,
           Surface::Paint);
    // The rear shock: a coil spring round a damper, from under the seat to the swingarm.
    const glm::vec3 top{-0.2f * f.s, f.r + 0.6f, 0.0f}, low{-0.3f * f.s, f.r + 0.2f, 0.0f};
    append(into, m::tube({top, low}, 0.012f, 6), glm::mat4(1.0f), kChrome, Surface::Metal);
    std::vector<glm::vec3> coil;
    for (int i = 0; i <= 48; ++i) {
        // Seven turns over 48 steps give about seven points to a turn, enough for a thin wire to
        // look round. More turns need more steps.
        const float t = static_cast<float>(i) / 48.0f, a = t * glm::two_pi<float>() * 7.0f;
        // The spring covers the damper from 0.1 to 0.85 of its length, leaving the rod bare at
        // both ends.
        const glm::vec3 axis = glm::mix(top, low, 0.1f + t * 0.75f);
        coil.push_back(axis + glm::vec3(std::cos(a) * 0.028f, 0.0f, std::sin(a) * 0.028f));
    }
    append(into, m::tube(coil, 0.006f, 4), glm::mat4(1.0f), glm::vec3(0.95f, 0.75f, 0.1f),
           Surface::Paint);
}

void barsAndLights(Mesh& into, const Frame& f, const Style& st, glm::vec3 paint) {
    const glm::vec3 bar{f.bars, 0.0f};
    append(into, m::tube({{f.headTop, 0.04f}, bar + glm::vec3(-0.02f, -0.02f, 0.04f)}, 0.016f, 6),
           glm::mat4(1.0f), kChrome, Surface::Metal);
    append(into,
           m::tube({bar + glm::vec3(-0.04f, 0, -0.34f), bar + glm::vec3(0, 0, -0.12f),
                    bar + glm::vec3(0, 0, 0.12f), bar + glm::vec3(-0.04f, 0, 0.34f)},
                   0.012f, 6),
           glm::mat4(1.0f), kChrome, Surface::Metal);
    for (float z : {-1.0f, 1.0f})
        append(
            into,
            m::tube({bar + glm::vec3(-0.034f, 0, 0.22f * z), bar + glm::vec3(-0.04f, 0, 0.34f * z)},
                    0.02f, 8),
            glm::mat4(1.0f), kRubber, Surface::Rubber);
    const glm::vec3 lamp{f.headTop + glm::vec2(0.1f, -0.08f), 0.0f};
    // The racer style has both a fairing and number plates: it gets the nose and screen here, no
    // front plate, and still the side plates below.
    if (st.fairing) {
        const float x = f.headTop.x;
        const std::vector<glm::vec2> nose{{x - 0.12f, f.r + 0.4f},
                                          {x + 0.16f, f.r + 0.48f},
                                          {x + 0.2f, f.r + 0.66f},
                                          {x + 0.06f, f.r + 0.86f},
                                          {x - 0.06f, f.r + 0.78f}};
        append(into, m::extrude(nose, 0.34f, true), glm::mat4(1.0f), paint, Surface::Paint);
        const std::vector<glm::vec2> screen{{x + 0.06f, f.r + 0.86f},
                                            {x - 0.06f, f.r + 0.98f},
                                            {x - 0.1f, f.r + 0.96f},
                                            {x - 0.02f, f.r + 0.82f}};
        append(into, m::extrude(screen, 0.26f, true), glm::mat4(1.0f), kGlass, Surface::Glass);
    } else if (st.numberPlates) {
        append(into, m::bevelledBox({0.03f, 0.2f, 0.24f}, 0.01f), at(lamp), kPlate, Surface::Paint);
    } else {
        append(into,
               m::lathe({{0.0f, -0.05f}, {0.07f, -0.04f}, {0.075f, 0.03f}, {0.0f, 0.04f}}, 16),
               alongX(lamp), kChrome, Surface::Metal);
    }
    if (st.numberPlates)  // the side plates under the seat
        for (float z : {-0.12f, 0.12f})
            append(into, m::bevelledBox({0.22f, 0.14f, 0.01f}, 0.004f),
                   at({-0.32f * f.s, f.r + 0.54f, z}), kPlate, Surface::Paint);
}

Mesh motorbikeFrame(const VehicleDef& def, const Style& st, glm::vec3 frameAt) {
    const Frame f = frameOf(def);
    Mesh body;
    tankAndSeat(body, f, st, def.color);
    engineAndExhaust(body, f, st);
    frameTubes(body, f, st, def.color);
    barsAndLights(body, f, st, def.color);
    Mesh placed;
    // The parts were built in the vehicle's space; this makes frameAt the mesh's origin. With
    // frameAt at r + 0.44, the tank's underside at r + 0.6 ends up at y = 0.16.
    append(placed, body, at(-frameAt));
    return placed;
}

// Builds both arms from the pivot to the rear axle. `tube` matters for the bicycle alone; a
// motorbike's arms have a fixed size.
Mesh swingarm(const VehicleDef& def, float tube, glm::vec3 forkAt, bool bicycle) {
    const Frame f = frameOf(def);
    const glm::vec2 axle{-def.wheelBase * 0.5f, def.wheelRadius};
    Mesh arm;
    // The bicycle has no swingarm pivot of its own in Frame, so its stays start level with the
    // crank, just behind it.
    const glm::vec2 pivot = bicycle ? glm::vec2(-0.08f * f.s, f.r + 0.12f) : f.pivot;
    // The arms have to clear the tyre: their inner faces are at 0.085 - 0.0125 = 0.0725 on a
    // motorbike, and the widest tyre in the table has a section of 0.068.
    for (float z : {-0.085f, 0.085f})
        strut(arm, pivot, axle, z, bicycle ? tube * 1.6f : 0.055f, bicycle ? tube * 1.6f : 0.025f,
              bicycle ? def.color : kDarkMetal * 1.5f, bicycle ? Surface::Paint : Surface::Metal);
    if (!bicycle) {
        const glm::vec2 d = axle - pivot;
        append(arm, m::bevelledBox({glm::length(d) * 0.7f, 0.05f, 0.012f}, 0.004f),
               turnedZ({(pivot + axle) * 0.5f + glm::vec2(0, 0.05f), 0.11f}, std::atan2(d.y, d.x)),
               kDarkMetal, Surface::Metal);  // the chain guard
    }
    Mesh placed;
    append(placed, arm, at(-forkAt));
    return placed;
}

// A null style means a bicycle: thin legs in the frame's colour, set closer together, with no yoke
// and no mudguard.
Mesh frontFork(const VehicleDef& def, const Style* st, glm::vec3 forkAt) {
    const Frame f = frameOf(def);
    const glm::vec3 axle{def.wheelBase * 0.5f, def.wheelRadius, 0.0f};
    Mesh fork;
    const float legs = st ? 0.1f : 0.06f;
    for (float z : {-legs, legs}) {
        const glm::vec3 top{f.headTop, z * 0.7f};
        const glm::vec3 low = axle + glm::vec3(0, 0, z);
        // The lower tube covers the first 0.45 of the leg and the upper one starts at 0.4, so they
        // overlap and the leg looks telescopic without a gap.
        append(fork, m::tube({low, glm::mix(low, top, 0.45f)}, st ? 0.028f : 0.012f, 8),
               glm::mat4(1.0f), st ? kDarkMetal * 1.4f : def.color, Surface::Metal);
        append(fork, m::tube({glm::mix(low, top, 0.4f), top}, st ? 0.02f : 0.012f, 8),
               glm::mat4(1.0f), st ? kChrome : def.color, Surface::Metal);
    }
    if (st) {
        append(fork, m::bevelledBox({0.07f, 0.04f, 0.26f}, 0.01f),
               turnedZ({f.headTop - glm::vec2(0.0f, 0.02f), 0.0f}, -0.35f), kDarkMetal,
               Surface::Metal);
        // The front mudguard: high under the bars, or close over the tyre.
        const float r = def.wheelRadius + 0.03f;
        std::vector<glm::vec3> arc;
        // Angles about the axle in radians, from straight ahead and up over the wheel. The high
        // guard spans about 57 to 120 degrees, the close one about 23 to 126.
        const float from = st->highFenders ? 1.0f : 0.4f, to = st->highFenders ? 2.1f : 2.2f;
        for (int i = 0; i <= 8; ++i) {
            const float a = glm::mix(from, to, static_cast<float>(i) / 8.0f);
            // Lifts the whole arc rather than widening its radius, so the high guard keeps the
            // tyre's curve.
            const float lift = st->highFenders ? 0.12f : 0.0f;
            arc.push_back(axle + glm::vec3(std::cos(a) * r, std::sin(a) * r + lift, 0.0f));
        }
        // Nine points make eight flat bars, each 0.012 thick and 0.12 across the wheel; strut
        // takes just the x and y of the points.
        for (std::size_t i = 0; i + 1 < arc.size(); ++i)
            strut(fork, arc[i], arc[i + 1], 0.0f, 0.012f, 0.12f, def.color, Surface::Paint);
    }
    Mesh placed;
    append(placed, fork, at(-forkAt));
    return placed;
}

// --- the bicycle
// ----------------------------------------------------------------------------------

Mesh bicycleFrame(const VehicleDef& def, glm::vec3 frameAt) {
    const Frame f = frameOf(def);
    const float s = f.s;
    const glm::vec3 head{f.headTop, 0.0f}, headLow{f.headLow, 0.0f};
    // The crank is placed at r + 0.12, the same height as the bicycle's stays in swingarm, so the
    // two should be moved together.
    const glm::vec3 crank{-0.02f * s, f.r + 0.12f, 0.0f}, seatTop{-0.2f * s, f.r + 0.66f, 0.0f};
    Mesh b;
    const float tube = 0.02f;
    for (auto [a, c] : {std::pair{head, seatTop}, std::pair{headLow, crank},
                        std::pair{crank, seatTop}, std::pair{head, headLow}})
        append(b, m::tube({a, c}, tube, 8), glm::mat4(1.0f), def.color, Surface::Paint);
    append(b, m::tube({seatTop, seatTop + glm::vec3(-0.04f, 0.1f, 0.0f)}, 0.012f, 6),
           glm::mat4(1.0f), kChrome, Surface::Metal);
    append(
        b,
        m::extrude({{-0.16f, 0.0f}, {0.08f, -0.01f}, {0.1f, 0.02f}, {-0.14f, 0.04f}}, 0.1f, true),
        at(seatTop + glm::vec3(-0.04f, 0.11f, 0.0f)), kSeat, Surface::Cloth);
    append(b, m::lathe({{0.0f, -0.03f}, {0.09f, -0.03f}, {0.09f, 0.03f}, {0.0f, 0.03f}}, 20),
           alongZ(crank), kChrome * 0.8f, Surface::Metal);  // the chainring
    // The sign flips the side and the direction of the arm at once: (0.12, -0.08) on one side and
    // (-0.12, 0.08) on the other, so the cranks stand half a turn apart.
    for (float z : {-1.0f, 1.0f})
        append(b,
               m::tube({crank + glm::vec3(0, 0, 0.04f * z),
                        crank + glm::vec3(0.12f * z, -0.08f * z, 0.09f * z)},
                       0.01f, 6),
               glm::mat4(1.0f), kDarkMetal, Surface::Metal);
    const glm::vec3 bar{f.bars, 0.0f};
    append(b, m::tube({head, bar + glm::vec3(-0.02f, -0.02f, 0.0f)}, 0.014f, 6), glm::mat4(1.0f),
           kChrome, Surface::Metal);
    append(b, m::tube({bar + glm::vec3(0, 0, -0.3f), bar + glm::vec3(0, 0, 0.3f)}, 0.012f, 6),
           glm::mat4(1.0f), kChrome, Surface::Metal);
    Mesh placed;
    append(placed, b, at(-frameAt));
    return placed;
}

}  // namespace

// The end of the exhaust in the vehicle's space, not relative to the frame piece's origin, or
// nothing for a bicycle. A kind other than "bicycle" counts as a motorbike.
std::optional<glm::vec3> exhaustTip(const VehicleDef& def) {
    if (def.kind == "bicycle") return std::nullopt;
    const Frame f = frameOf(def);
    return styleOf(def).highExhaust ? glm::vec3(-0.38f * f.s, f.r + 0.58f, -0.13f)
                                    : glm::vec3(-0.36f * f.s, f.r + 0.26f, -0.13f);
}

// An exact, case-sensitive match against the table, with none of styleOf's fallback.
bool isBikeStyle(std::string_view style) {
    return std::any_of(kStyles.begin(), kStyles.end(),
                       [&](const Style& s) { return style == s.name; });
}

// The origins of the pieces in the vehicle's space. With a wheelbase of 1.36 the rear fork's is at
// x = (-0.68 - 0.02) / 2 = -0.35, between pivot and axle. The wheels sit at height r, so the tyres
// just touch y = 0.
MachineLayout machineLayout(const VehicleDef& def) {
    const float r = def.wheelRadius, half = def.wheelBase * 0.5f;
    return {{0.0f, r + 0.44f, 0.0f},
            {(-half + 0.08f - 0.1f) * 0.5f, r + 0.08f, 0.0f},
            {half - 0.02f, r + 0.34f, 0.0f},
            {-half, r, 0.0f},
            {half, r, 0.0f}};
}

// Gives each piece the origin it is placed at and the same origin again for its mesh to be shifted
// by. If the two ever differed, the piece would be drawn away from its joints.
std::vector<BikePiece> machinePieces(const VehicleDef& def) {
    const MachineLayout at = machineLayout(def);
    const bool bicycle = def.kind == "bicycle";
    const Style* st = &styleOf(def);  // the styles' table lives as long as the game
    // Each piece is made when it is first drawn: a level builds every garage slot's bike, and
    // only the one ridden (or none, headless) is ever drawn.
    const MeshSource wheel = MeshSource::later([def, bicycle, st] {
        // The bicycle's wheels ignore the style. A motorbike with a fairing has its rims in the
        // bike's colour.
        return bicycle ? wheelMesh(def.wheelRadius, 0.022f, true, 24, kChrome)
                       : wheelMesh(def.wheelRadius, st->tyre, st->knobbly, 16,
                                   st->fairing ? def.color : kChrome * 0.9f);
    });
    // The lambdas run after this function has returned, so they hold copies of def and of the
    // origins; nothing may be captured by reference here.
    return {{"Frame", at.frame, MeshSource::later([def, st, bicycle, f = at.frame] {
                 return bicycle ? bicycleFrame(def, f) : motorbikeFrame(def, *st, f);
             })},
            {"RearFork", at.rearFork, MeshSource::later([def, bicycle, f = at.rearFork] {
                 return swingarm(def, 0.012f, f, bicycle);
             })},
            {"FrontFork", at.frontFork, MeshSource::later([def, st, bicycle, f = at.frontFork] {
                 return frontFork(def, bicycle ? nullptr : st, f);
             })},
            {"RearWheel", at.rearWheel, wheel},
            {"FrontWheel", at.frontWheel, wheel}};
}

// --- the rider's gear
// -----------------------------------------------------------------------------

Mesh makeLimb(float length, float radius, float endRadius, glm::vec3 color, LimbEnd end,
              glm::vec3 forward) {
    // `length` is the distance between the joints, and the rounded caps go beyond it by 0.6 of the
    // radius at each end. A limb of 0.4 with radii 0.06 and 0.05 reaches from -0.236 to 0.23, so
    // neighbouring limbs overlap at the joint.
    const float h = length * 0.5f;
    Mesh limb = m::lathe({{0.0f, -h - radius * 0.6f},
                          {radius * 0.8f, -h - radius * 0.35f},
                          {radius, -h + radius * 0.2f},
                          {glm::mix(radius, endRadius, 0.4f) * 1.06f, -h * 0.2f},
                          {endRadius, h - endRadius * 0.2f},
                          {endRadius * 0.8f, h + endRadius * 0.35f},
                          {0.0f, h + endRadius * 0.6f}},
                         12);
    m::paint(limb, color, Surface::Cloth);
    Mesh out;
    // Lays the limb along x, with the `radius` end at -x and the `endRadius` end at +x, where the
    // glove or boot goes on.
    append(out, limb, glm::rotate(glm::mat4(1.0f), -glm::half_pi<float>(), glm::vec3(0, 0, 1)));
    if (end == LimbEnd::Glove) {
        append(out, m::bevelledBox({0.1f, 0.07f, 0.08f}, 0.025f), at({h + 0.02f, 0.0f, 0.0f}),
               kGlove, Surface::Cloth);
    } else if (end == LimbEnd::Boot) {
        // `forward` is the way the toes point, in the limb's own space. It should have length 1,
        // as it also sets how far the foot moves out: (0, 1, 0) turns the foot a quarter turn from
        // the shin and shifts it by 0.06. A glove ignores it.
        const float toe = std::atan2(forward.y, forward.x);
        append(out, m::bevelledBox({endRadius * 2.4f, 0.2f, endRadius * 2.3f}, 0.02f),
               at({h - 0.1f, 0.0f, 0.0f}), kBoot, Surface::Rubber);
        append(out, m::bevelledBox({0.24f, 0.09f, 0.1f}, 0.025f),
               turnedZ(glm::vec3(h, 0.0f, 0.0f) + forward * 0.06f, toe), kBoot, Surface::Rubber);
    }
    return out;
}

// The helmet faces +x. Its shell stays white whatever the colour, which goes to the chin guard,
// the peak and the stripe.
Mesh makeHelmet(glm::vec3 color) {
    Mesh helmet = m::lathe({{0.0f, -0.12f},
                            {0.1f, -0.11f},
                            {0.145f, -0.04f},
                            {0.15f, 0.03f},
                            {0.12f, 0.11f},
                            {0.06f, 0.15f},
                            {0.0f, 0.16f}},
                           20);
    m::paint(helmet, {0.95f, 0.95f, 0.96f}, Surface::Paint);
    Mesh out;
    append(out, helmet, glm::scale(glm::mat4(1.0f), {1.08f, 1.0f, 0.95f}));
    append(out, m::bevelledBox({0.06f, 0.08f, 0.2f}, 0.02f), at({0.13f, 0.01f, 0.0f}), kGlass,
           Surface::Glass);  // the visor
    append(out, m::bevelledBox({0.1f, 0.07f, 0.17f}, 0.025f), turnedZ({0.12f, -0.08f, 0.0f}, 0.4f),
           color, Surface::Paint);  // the chin guard
    append(out, m::bevelledBox({0.16f, 0.014f, 0.2f}, 0.005f), turnedZ({0.14f, 0.11f, 0.0f}, 0.2f),
           color, Surface::Paint);  // the peak
    append(out, m::bevelledBox({0.27f, 0.03f, 0.04f}, 0.01f), at({-0.01f, 0.135f, 0.0f}), color,
           Surface::Paint);  // a stripe over the crown
    return out;
}

// `size` is depth, height and width along x, y and z. The width must not be zero, since the depth
// is scaled by dividing by it.
Mesh makeTorso(glm::vec3 size, glm::vec3 color) {
    const float h = size.y * 0.5f, w = size.z * 0.5f;
    Mesh chest = m::lathe({{0.0f, -h},
                           {w * 0.8f, -h},
                           {w * 0.78f, -h * 0.5f},
                           {w, h * 0.3f},
                           {w * 0.98f, h * 0.75f},
                           {w * 0.55f, h * 1.02f},
                           {0.0f, h * 1.05f}},
                          18);
    m::paint(chest, color, Surface::Cloth);
    Mesh out;
    // The lathe makes a round chest as wide as size.z, and this flattens it front to back: its
    // half depth comes to size.x * 0.525. The back panel, centred at size.x * 0.52, thus sits half
    // sunk in the surface.
    append(out, chest, glm::scale(glm::mat4(1.0f), {size.x / size.z * 1.05f, 1.0f, 1.0f}));
    // A number panel on the back and a stripe down the front in a lighter shade.
    append(out, m::bevelledBox({0.01f, size.y * 0.4f, size.z * 0.5f}, 0.003f),
           at({-size.x * 0.52f, h * 0.1f, 0.0f}), glm::mix(color, glm::vec3(1.0f), 0.7f),
           Surface::Cloth);
    append(out, m::tube({{-0.02f, h * 0.98f, 0.0f}, {0.02f, h * 1.08f, 0.0f}}, 0.055f, 10),
           glm::mat4(1.0f), color * 0.7f, Surface::Cloth);  // the collar
    return out;
}

// Painted at 0.8 of the given colour, so that it stands apart from a torso of the same colour.
Mesh makePelvis(glm::vec3 size, glm::vec3 color) {
    Mesh out = m::bevelledBox(size, 0.06f);
    m::paint(out, color * 0.8f, Surface::Cloth);
    return out;
}

// Copies its arguments, as the limb is built after this call has returned; the helmet, torso and
// pelvis below do the same.
MeshSource limbMesh(float length, float radius, float endRadius, glm::vec3 color, LimbEnd end,
                    glm::vec3 forward) {
    return MeshSource::later(
        [=] { return makeLimb(length, radius, endRadius, color, end, forward); });
}

MeshSource helmetMesh(glm::vec3 color) {
    return MeshSource::later([=] { return makeHelmet(color); });
}

MeshSource torsoMesh(glm::vec3 size, glm::vec3 color) {
    return MeshSource::later([=] { return makeTorso(size, color); });
}

MeshSource pelvisMesh(glm::vec3 size, glm::vec3 color) {
    return MeshSource::later([=] { return makePelvis(size, color); });
}

}  // namespace game
