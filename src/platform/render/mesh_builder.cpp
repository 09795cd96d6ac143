/*
 * Builds triangle meshes in code: rings, tubes, turned profiles, extruded outlines and bevelled
 * boxes, plus helpers that colour, join, re-shade and measure them. Each builder pushes its
 * vertices with finished normals first and then joins them by index. Winding is not worked out per
 * shape: addTriangle compares each face with its vertices' normals, so a wrong normal also turns a
 * face inside out. append is the exception, as it copies a part's triangles as they stand and
 * corrects only for mirroring. Nothing is shared between calls; a mesh is built locally and
 * returned, or changed in place through a reference.
 */
#include "platform/render/mesh_builder.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>

namespace platform::meshes {

namespace {

using Index = std::uint32_t;

// Lengths below this count as zero, so near-coincident points take a fallback direction instead of
// being normalized into NaNs.
constexpr float kTiny = 1e-7f;

// The index the next pushed vertex will get. Take it before pushing a block of vertices; taken
// afterwards it points past them.
Index next(const Mesh& mesh) {
    return static_cast<Index>(mesh.vertices.size());
}

/// One triangle, wound so that its front faces the way its vertices' normals point; a triangle
/// without area (at a pole, on the axis) is left out.
void addTriangle(Mesh& mesh, Index a, Index b, Index c) {
    // These references stay valid because only the index list grows here. The three vertices must
    // already be in the mesh with their normals set.
    const MeshVertex& va = mesh.vertices[a];
    const MeshVertex& vb = mesh.vertices[b];
    const MeshVertex& vc = mesh.vertices[c];
    // The cross product's length is twice the triangle's area. Comparing its square with kTiny
    // squared saves a square root.
    const glm::vec3 face = glm::cross(vb.position - va.position, vc.position - va.position);
    if (glm::dot(face, face) < kTiny * kTiny) return;
    if (glm::dot(face, va.normal + vb.normal + vc.normal) < 0.0f) std::swap(b, c);
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// Corners go in order round the rim, either way round, and the cut runs from a to c. If one side
// has shrunk to a point, one triangle is dropped and the other still closes the surface.
void addQuad(Mesh& mesh, Index a, Index b, Index c, Index d) {
    addTriangle(mesh, a, b, c);
    addTriangle(mesh, a, c, d);
}

/// Quads between consecutive rows of a grid laid out row after row, `columns` vertices a row.
void stitchGrid(Mesh& mesh, Index first, int rows, int columns) {
    for (int r = 0; r + 1 < rows; ++r)
        for (int c = 0; c + 1 < columns; ++c) {
            // With 4 columns, row 1 and column 2 give a = first + 6 and b = first + 10, so the
            // quad is 6, 7, 11, 10, counted from first.
            const Index a = first + static_cast<Index>(r * columns + c);
            const Index b = a + static_cast<Index>(columns);
            addQuad(mesh, a, a + 1, b + 1, b);
        }
}

// A step equal to `steps` gives the full turn, not 0. The seam's last vertex then lands on the
// first one while its texture coordinate runs on to the full length.
float angleOf(int step, int steps) {
    return glm::two_pi<float>() * static_cast<float>(step) / static_cast<float>(steps);
}

// --- torus ------------------------------------------------------------------------------------

/// How far a tread block lifts the tyre's surface at this place: blocks in two staggered rows
/// across the outer side, with short ramps so they read as blocks, not spikes.
float treadLift(const TorusDef& def, float around, float across) {
    if (def.treadKnobs <= 0 || def.treadDepth <= 0.0f) return 0.0f;
    // Fades the tread out towards the sidewalls: full where cos(across) is 0.8 or more, half at
    // 0.65, none from 0.5 down, which is 60 degrees from the outermost line.
    const float outer = std::clamp((std::cos(across) - 0.5f) / 0.3f, 0.0f, 1.0f);
    if (outer <= 0.0f) return 0.0f;
    // The two halves of the tread are shifted by half a block's pitch, which makes the stagger.
    const float row = std::sin(across) >= 0.0f ? 0.0f : 0.5f;
    float phase = around / glm::two_pi<float>() * static_cast<float>(def.treadKnobs) + row;
    // Keeps the fraction in 0 to 1 for negative angles too; torus samples slightly before angle 0
    // when it measures slopes.
    phase -= std::floor(phase);
    // A block stands at full height for phases 0.26 to 0.74 and is gone below 0.2 and above 0.8.
    // On the ramp, phase 0.23 gives (0.3 - 0.27) / 0.06 = 0.5, half height.
    const float block = std::clamp((0.3f - std::abs(phase - 0.5f)) / 0.06f, 0.0f, 1.0f);
    return def.treadDepth * block * outer;
}

// The ring lies in the XY plane with its axle along Z. `across` runs round the section: 0 is the
// outermost line, pi the innermost. The tread lift pushes the point straight out from the
// section's centre.
glm::vec3 torusPoint(const TorusDef& def, float around, float across) {
    const glm::vec3 radial{std::cos(around), std::sin(around), 0.0f};
    const glm::vec3 section = radial * std::cos(across) + glm::vec3(0, 0, std::sin(across));
    return radial * def.major + section * (def.minor + treadLift(def, around, across));
}

}  // namespace

Mesh torus(const TorusDef& def) {
    assert(def.segments >= 3 && def.sides >= 3 && "too coarse for a ring");
    Mesh mesh;
    const int rows = def.segments + 1, columns = def.sides + 1;  // the seams repeat vertices
    for (int i = 0; i < rows; ++i) {
        const float around = angleOf(i, def.segments);
        for (int j = 0; j < columns; ++j) {
            const float across = angleOf(j, def.sides);
            // The normal from the surface's slopes, so the tread blocks shade as blocks; the
            // smooth ring's normal only picks which way is out.
            const float da = glm::two_pi<float>() / static_cast<float>(def.segments) * 0.5f;
            // Half a grid step to either side, so each slope is measured over one whole step.
            // Tread detail finer than the grid is smoothed accordingly.
            const float dc = glm::two_pi<float>() / static_cast<float>(def.sides) * 0.5f;
            const glm::vec3 alongAround =
                torusPoint(def, around + da, across) - torusPoint(def, around - da, across);
            const glm::vec3 alongAcross =
                torusPoint(def, around, across + dc) - torusPoint(def, around, across - dc);
            const glm::vec3 radial{std::cos(around), std::sin(around), 0.0f};
            const glm::vec3 smooth = radial * std::cos(across) + glm::vec3(0, 0, std::sin(across));
            glm::vec3 n = glm::normalize(glm::cross(alongAround, alongAcross));
            if (glm::dot(n, smooth) < 0.0f) n = -n;
            // u is measured along the ring's outermost circle and v round the section, both in the
            // mesh's own units. The tread lift is left out, so the texture does not stretch over
            // the blocks.
            const glm::vec2 uv{around * (def.major + def.minor), across * def.minor};
            mesh.vertices.push_back({torusPoint(def, around, across), n, uv});
        }
    }
    stitchGrid(mesh, 0, rows, columns);
    return mesh;
}

// --- tube -------------------------------------------------------------------------------------

namespace {

// Expects a unit vector. Y is the helper axis until t comes within about 26 degrees of it, where
// the cross product would shrink towards zero; then X takes over. Equal input gives equal output,
// which tubeCap relies on to keep one frame for all its rim points.
glm::vec3 anyPerpendicular(glm::vec3 t) {
    const glm::vec3 other = std::abs(t.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    return glm::normalize(glm::cross(t, other));
}

/// The tangent at point i: along the neighbouring points (wrapping round a closed path).
glm::vec3 tangentAt(const std::vector<glm::vec3>& path, std::size_t i, bool closed) {
    const std::size_t n = path.size();
    // An open path's ends use the point itself in place of the missing neighbour, so the tangent
    // there follows the single end run.
    const glm::vec3 before = i > 0 ? path[i - 1] : (closed ? path[n - 1] : path[i]);
    const glm::vec3 after = i + 1 < n ? path[i + 1] : (closed ? path[0] : path[i]);
    const glm::vec3 d = after - before;
    // The neighbours coincide when the path doubles straight back on itself; a fixed direction
    // then stands in for the undefined one.
    return glm::length(d) > kTiny ? glm::normalize(d) : glm::vec3(1, 0, 0);
}

/// At a bend the section is cut on the plane halfway between the two straight runs, so the
/// walls keep their radius through the corner: stretched across the bend by 1 / cos(half angle).
struct Mitre {
    glm::vec3 across{0.0f};  // in the section's plane, towards the outside of the bend
    float stretch = 0.0f;    // what is added along `across`
};

// Works out the widening at point i, with t the unit tangent from tangentAt. An empty Mitre means
// a plain round section, which is also what an open path's two ends get, so the caps are circles.
Mitre mitreAt(const std::vector<glm::vec3>& path, std::size_t i, bool closed, glm::vec3 t) {
    const std::size_t n = path.size();
    if (!closed && (i == 0 || i + 1 == n)) return {};
    // Adding n before taking the remainder keeps the unsigned index from going below zero: for i =
    // 0 it gives n - 1.
    const glm::vec3 in = path[i] - path[(i + n - 1) % n], out = path[(i + 1) % n] - path[i];
    if (glm::length(in) < kTiny || glm::length(out) < kTiny) return {};
    const glm::vec3 bend = glm::normalize(out) - glm::normalize(in);
    // Drops the part along the tangent so that the stretch stays in the section's plane. The sign
    // of this direction does not matter, since tube multiplies by it twice.
    const glm::vec3 across = bend - t * glm::dot(bend, t);
    const float halfCos = glm::dot(t, glm::normalize(in));
    // A straight run has no bend direction and needs no stretch. Very sharp bends, with a half
    // angle beyond about 78 degrees, are left unstretched too, which keeps the section below 5
    // times its radius.
    if (glm::length(across) < kTiny || halfCos < 0.2f) return {};
    // For a right-angled bend between equal runs, halfCos is 0.707, so the stretch is 0.414 and
    // the section becomes 1.414 times as wide across the bend.
    return {glm::normalize(across), 1.0f / halfCos - 1.0f};
}

// Closes one end with a fan round a centre vertex. `ring` is the first vertex of the end row,
// which must hold sides + 1 vertices.
void tubeCap(Mesh& mesh, glm::vec3 centre, glm::vec3 outward, Index ring, int sides) {
    const Index middle = next(mesh);
    mesh.vertices.push_back({centre, outward, glm::vec2(0.0f)});
    const Index rim = next(mesh);
    for (int s = 0; s <= sides; ++s) {
        // The rim is copied, not shared, so that the cap has its own flat normal and the edge
        // stays sharp. The copy is by value because push_back may move the vertex storage.
        MeshVertex v = mesh.vertices[ring + static_cast<Index>(s)];
        v.normal = outward;
        v.uv = glm::vec2(
            glm::dot(v.position - centre, anyPerpendicular(outward)),
            glm::dot(v.position - centre, glm::cross(outward, anyPerpendicular(outward))));
        mesh.vertices.push_back(v);
    }
    for (int s = 0; s < sides; ++s)
        addTriangle(mesh, middle, rim + static_cast<Index>(s), rim + static_cast<Index>(s + 1));
}

}  // namespace

Mesh tube(const std::vector<glm::vec3>& path, float radius, int sides, bool closed) {
    assert(path.size() >= 2 && sides >= 3 && "a tube runs between two points at least");
    Mesh mesh;
    // A closed path gets its first point again as an extra row, so the texture runs on to the full
    // length instead of jumping back to 0 within the last stretch.
    const std::size_t rows = path.size() + (closed ? 1 : 0);
    glm::vec3 normal = anyPerpendicular(tangentAt(path, 0, closed));
    float along = 0.0f;
    for (std::size_t r = 0; r < rows; ++r) {
        const std::size_t i = r % path.size();
        const glm::vec3 t = tangentAt(path, i, closed);
        // Carry the section's frame along the bend instead of picking a new one: no twist.
        const glm::vec3 carried = normal - t * glm::dot(normal, t);
        // Removing the part along the new tangent leaves the old normal turned as little as
        // possible. If the path turns right onto that normal nothing is left, and a fresh
        // perpendicular is taken.
        normal = glm::length(carried) > kTiny ? glm::normalize(carried) : anyPerpendicular(t);
        const glm::vec3 binormal = glm::cross(t, normal);
        if (r > 0) along += glm::length(path[i] - path[(r - 1) % path.size()]);
        const Mitre mitre = mitreAt(path, i, closed, t);
        for (int s = 0; s <= sides; ++s) {
            const float a = angleOf(s, sides);
            const glm::vec3 out = normal * std::cos(a) + binormal * std::sin(a);
            // Only the part of `out` that lies along the mitre grows, by the factor 1 + stretch.
            // The vertex normal below stays the unstretched `out`.
            const glm::vec3 reach =
                out + mitre.across * (glm::dot(out, mitre.across) * mitre.stretch);
            mesh.vertices.push_back({path[i] + reach * radius, out, {a * radius, along}});
        }
    }
    const int columns = sides + 1;
    stitchGrid(mesh, 0, static_cast<int>(rows), columns);
    if (!closed) {
        tubeCap(mesh, path.front(), -tangentAt(path, 0, false), 0, sides);
        // The last row starts after rows - 1 full rows of sides + 1 vertices. Each cap faces away
        // from the tube, hence the negated tangent at the start.
        tubeCap(mesh, path.back(), tangentAt(path, path.size() - 1, false),
                static_cast<Index>((rows - 1) * static_cast<std::size_t>(columns)), sides);
    }
    return mesh;
}

// --- lathe ------------------------------------------------------------------------------------

namespace {

/// The outward normal (radius, height) of the profile at each of its points: a repeated point
/// takes the side of the edge it belongs to, any other the mean of its two edges.
std::vector<glm::vec2> profileNormals(const std::vector<glm::vec2>& p) {
    // The profile closed along the axis: its winding says which side of it is outside.
    std::vector<glm::vec2> closed{{0.0f, p.front().y}};
    // These added axis points serve only to find the winding. lathe builds no surface for them, so
    // a solid's profile must itself start and end at radius 0.
    closed.insert(closed.end(), p.begin(), p.end());
    closed.push_back({0.0f, p.back().y});
    float area = 0.0f;
    for (std::size_t i = 0; i < closed.size(); ++i) {
        const glm::vec2& a = closed[i];
        const glm::vec2& b = closed[(i + 1) % closed.size()];
        area += a.x * b.y - b.x * a.y;
    }
    // A positive area means counter-clockwise, with the outside to the right of travel. The
    // profile (1,0), (1,2) gives +4, and its upward edge gets the normal (1,0), away from the
    // axis. Listing the points the other way round gives the same normal.
    const float side = area >= 0.0f ? 1.0f : -1.0f;
    // An edge without length has no normal; the empty result is how the loop below recognises a
    // repeated point.
    auto edgeNormal = [&](std::size_t a, std::size_t b) -> std::optional<glm::vec2> {
        const glm::vec2 d = p[b] - p[a];
        if (glm::length(d) < kTiny) return std::nullopt;
        return glm::normalize(glm::vec2(d.y, -d.x) * side);
    };
    std::vector<glm::vec2> normals(p.size(), glm::vec2(1, 0));
    for (std::size_t i = 0; i < p.size(); ++i) {
        const auto before = i > 0 ? edgeNormal(i - 1, i) : std::nullopt;
        const auto after = i + 1 < p.size() ? edgeNormal(i, i + 1) : std::nullopt;
        const bool repeatsBefore = i > 0 && !before;
        const bool repeatsAfter = i + 1 < p.size() && !after;
        // Listing a point twice makes a hard crease: the second copy takes the edge after it, the
        // first the edge before it. With three copies, the middle one's default normal never
        // shows, because the faces that use it have no area.
        if (repeatsBefore && i + 1 < p.size()) {
            normals[i] = after.value_or(glm::vec2(1, 0));
        } else if (repeatsAfter && i > 0) {
            normals[i] = before.value_or(glm::vec2(1, 0));
        } else if (before && after) {
            const glm::vec2 sum = *before + *after;
            // Two edges that fold back on each other cancel out, so the later one decides.
            normals[i] = glm::length(sum) > kTiny ? glm::normalize(sum) : *after;
        } else {
            // The profile's first and last points have one edge at most and take its normal.
            normals[i] = before ? *before : after.value_or(glm::vec2(1, 0));
        }
    }
    return normals;
}

}  // namespace

Mesh lathe(const std::vector<glm::vec2>& profile, int segments) {
    assert(profile.size() >= 2 && segments >= 3 && "a profile of two points at least");
    Mesh mesh;
    const std::vector<glm::vec2> normals = profileNormals(profile);
    std::vector<float> along(profile.size(), 0.0f);
    for (std::size_t i = 1; i < profile.size(); ++i)
        along[i] = along[i - 1] + glm::length(profile[i] - profile[i - 1]);
    const int columns = segments + 1;
    for (std::size_t i = 0; i < profile.size(); ++i) {
        for (int s = 0; s <= segments; ++s) {
            const float a = angleOf(s, segments);
            // The angle turns about +Y from +X towards -Z. Profile x is the radius and profile y
            // the height.
            const glm::vec3 radial{std::cos(a), 0.0f, -std::sin(a)};
            // A negative radius is pulled onto the axis, where the whole ring falls together into
            // one point.
            const float r = std::max(0.0f, profile[i].x);
            glm::vec3 n = radial * normals[i].x + glm::vec3(0, normals[i].y, 0);
            n = glm::length(n) > kTiny ? glm::normalize(n) : glm::vec3(0, 1, 0);
            // u is the arc length at this ring's own radius, taken as at least 0.05 so that the
            // texture keeps some width near the axis; v is the distance along the profile.
            mesh.vertices.push_back({radial * r + glm::vec3(0, profile[i].y, 0),
                                     n,
                                     {a * std::max(r, 0.05f), along[i]}});
        }
    }
    stitchGrid(mesh, 0, static_cast<int>(profile.size()), columns);
    return mesh;
}

// --- extrude ----------------------------------------------------------------------------------

namespace {

// Shoelace sum: positive for a counter-clockwise outline, negative for a clockwise one. extrude
// uses the sign to fix the order.
float signedArea(const std::vector<glm::vec2>& p) {
    float area = 0.0f;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const glm::vec2& a = p[i];
        const glm::vec2& b = p[(i + 1) % p.size()];
        area += a.x * b.y - b.x * a.y;
    }
    return area * 0.5f;
}

float cross2(glm::vec2 a, glm::vec2 b) {
    return a.x * b.y - a.y * b.x;
}

// Needs a, b, c counter-clockwise. Points on the border count as inside, so a corner merely
// touching a candidate triangle blocks it.
bool insideTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    return cross2(b - a, p - a) >= 0.0f && cross2(c - b, p - b) >= 0.0f &&
           cross2(a - c, p - c) >= 0.0f;
}

/// Triangles covering a counter-clockwise simple polygon, as index triples into it: clips one
/// convex corner with no other corner inside at a time.
std::vector<Index> triangulate(const std::vector<glm::vec2>& p) {
    std::vector<Index> left(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) left[i] = static_cast<Index>(i);
    std::vector<Index> out;
    // Each round clips one corner or leaves the loop, so this limit is only a backstop.
    std::size_t guard = 0;
    while (left.size() > 3 && guard++ < p.size() * p.size()) {
        bool clipped = false;
        for (std::size_t i = 0; i < left.size(); ++i) {
            const Index a = left[(i + left.size() - 1) % left.size()], b = left[i],
                        c = left[(i + 1) % left.size()];
            // Corners in a straight line are skipped here as well, since clipping one would give a
            // triangle without area.
            if (cross2(p[b] - p[a], p[c] - p[b]) <= 0.0f) continue;  // a reflex corner
            bool empty = true;
            for (Index other : left)
                if (other != a && other != b && other != c &&
                    insideTriangle(p[other], p[a], p[b], p[c])) {
                    empty = false;
                    break;
                }
            if (!empty) continue;
            out.insert(out.end(), {a, b, c});
            // Erasing shifts the later positions, so the scan starts again from the front. For a
            // square, corner 0 goes first as (3, 0, 1), which leaves (1, 2, 3) for the final step.
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // not a simple polygon: what is left stays open
    }
    if (left.size() == 3) out.insert(out.end(), {left[0], left[1], left[2]});
    return out;
}

// The right-hand side of the edge, which is outside only if the outline runs counter-clockwise.
// Coincident points give zero, so they add nothing when two edges are averaged.
glm::vec2 outwardOf(glm::vec2 from, glm::vec2 to) {
    const glm::vec2 d = to - from;
    return glm::length(d) > kTiny ? glm::normalize(glm::vec2(d.y, -d.x)) : glm::vec2(0.0f);
}

// `p` must already be counter-clockwise. The walls get vertices of their own, apart from the
// caps', so the rim between them stays sharp.
void extrudeSides(Mesh& mesh, const std::vector<glm::vec2>& p, float half, bool smooth) {
    const std::size_t n = p.size();
    float along = 0.0f;
    if (smooth) {
        const Index first = next(mesh);
        // Runs one step past the end to repeat the first corner, so the texture's u reaches the
        // whole perimeter at the seam.
        for (std::size_t i = 0; i <= n; ++i) {
            const glm::vec2 here = p[i % n];
            if (i > 0) along += glm::length(here - p[i - 1]);
            const glm::vec2 sum =
                outwardOf(p[(i + n - 1) % n], here) + outwardOf(here, p[(i + 1) % n]);
            const glm::vec2 o = glm::length(sum) > kTiny ? glm::normalize(sum) : glm::vec2(1, 0);
            for (float z : {half, -half})
                mesh.vertices.push_back({{here, z}, {o, 0.0f}, {along, z}});
        }
        for (std::size_t i = 0; i < n; ++i) {
            // Each corner has a front vertex and then a back one, so a and a + 1 are this corner's
            // pair, a + 2 and a + 3 the next one's.
            const Index a = first + static_cast<Index>(i * 2);
            addQuad(mesh, a, a + 1, a + 3, a + 2);
        }
        return;
    }
    // Flat walls: every edge has four vertices with its own normal, so neighbouring walls share
    // none and corners look crisp. `along` still runs on, so the texture continues round them.
    for (std::size_t i = 0; i < n; ++i) {
        const glm::vec2 a = p[i], b = p[(i + 1) % n];
        const glm::vec3 o{outwardOf(a, b), 0.0f};
        const float length = glm::length(b - a);
        const Index first = next(mesh);
        mesh.vertices.push_back({{a, half}, o, {along, half}});
        mesh.vertices.push_back({{a, -half}, o, {along, -half}});
        mesh.vertices.push_back({{b, -half}, o, {along + length, -half}});
        mesh.vertices.push_back({{b, half}, o, {along + length, half}});
        addQuad(mesh, first, first + 1, first + 2, first + 3);
        along += length;
    }
}

}  // namespace

Mesh extrude(const std::vector<glm::vec2>& outline, float depth, bool smoothSides) {
    assert(outline.size() >= 3 && "an outline of three corners at least");
    std::vector<glm::vec2> p = outline;
    // Both the convex test in triangulate and outwardOf depend on counter-clockwise order, so this
    // comes before either is used.
    if (signedArea(p) < 0.0f) std::reverse(p.begin(), p.end());
    Mesh mesh;
    const float half = depth * 0.5f;
    // One set of triples serves both caps. For the back cap, addTriangle sees the normal pointing
    // to -Z and turns the winding round.
    const std::vector<Index> caps = triangulate(p);
    for (float z : {half, -half}) {
        const Index first = next(mesh);
        for (const glm::vec2& c : p)
            mesh.vertices.push_back({{c, z}, {0.0f, 0.0f, z > 0.0f ? 1.0f : -1.0f}, c});
        for (std::size_t t = 0; t < caps.size(); t += 3)
            addTriangle(mesh, first + caps[t], first + caps[t + 1], first + caps[t + 2]);
    }
    extrudeSides(mesh, p, half, smoothSides);
    return mesh;
}

// --- bevelled box -----------------------------------------------------------------------------

Mesh bevelledBox(glm::vec3 size, float bevel) {
    const glm::vec3 h = size * 0.5f;
    // Stays just under half the shortest side, so every face keeps some area: a 2 x 1 x 1 box
    // asked for 0.6 gets 0.4995. With a bevel of 0 the edge strips and corner triangles have no
    // area and are dropped, leaving a plain box.
    const float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.999f);
    const glm::vec3 inner = h - glm::vec3(b);
    Mesh mesh;
    // Four corners per face, on the face's plane, inset by the bevel; corner (c1, c2) takes the
    // signs of the face's other two axes.
    auto corner = [](int axis, int face, int c1, int c2) {
        // Must match the order in which the loops below push the 24 vertices. Axis 1, face 0, c1 =
        // 1, c2 = 0 gives 10.
        return static_cast<Index>(((axis * 2 + face) * 2 + c1) * 2 + c2);
    };
    for (int axis = 0; axis < 3; ++axis)
        for (int face = 0; face < 2; ++face)
            for (int c1 = 0; c1 < 2; ++c1)
                for (int c2 = 0; c2 < 2; ++c2) {
                    const int u = (axis + 1) % 3, v = (axis + 2) % 3;
                    glm::vec3 p{0.0f}, n{0.0f};
                    p[axis] = face ? h[axis] : -h[axis];
                    n[axis] = face ? 1.0f : -1.0f;
                    p[u] = c1 ? inner[u] : -inner[u];
                    p[v] = c2 ? inner[v] : -inner[v];
                    const glm::vec2 uv{p[u], p[v]};
                    mesh.vertices.push_back({p, n, uv});
                }
    // The vertex of face (axis, sign) nearest the box corner of signs s.
    auto at = [&](int axis, const int s[3]) {
        const int u = (axis + 1) % 3, v = (axis + 2) % 3;
        return corner(axis, s[axis], s[u], s[v]);
    };
    // The corners are listed round the face (00, 10, 11, 01); in counting order the quad would
    // cross itself.
    for (int axis = 0; axis < 3; ++axis)
        for (int face = 0; face < 2; ++face)
            addQuad(mesh, corner(axis, face, 0, 0), corner(axis, face, 1, 0),
                    corner(axis, face, 1, 1), corner(axis, face, 0, 1));
    for (int a = 0; a < 3; ++a) {  // the edges along axis m between faces a and l
        const int l = (a + 1) % 3, m = (a + 2) % 3;
        for (int sa = 0; sa < 2; ++sa)
            for (int sl = 0; sl < 2; ++sl) {
                int lo[3], hi[3];
                lo[a] = hi[a] = sa;
                lo[l] = hi[l] = sl;
                lo[m] = 0;
                hi[m] = 1;
                // The strip reuses the vertices of both faces, so their normals blend across it
                // and the flat bevel is shaded as if round. The corner triangles below do the same
                // with three faces.
                addQuad(mesh, at(a, lo), at(a, hi), at(l, hi), at(l, lo));
            }
    }
    for (int s = 0; s < 8; ++s) {
        // The bits of s are the signs on x, y and z: s = 5 is the corner at +x, -y, +z.
        const int signs[3] = {s & 1, (s >> 1) & 1, (s >> 2) & 1};
        addTriangle(mesh, at(0, signs), at(1, signs), at(2, signs));
    }
    return mesh;
}

// --- merging ----------------------------------------------------------------------------------

void paint(Mesh& mesh, glm::vec3 color, std::optional<Surface> surface) {
    // Overwrites every vertex. Unlike in append, an empty surface here clears the one a vertex
    // had.
    for (MeshVertex& v : mesh.vertices) {
        v.color = color;
        v.surface = surface;
    }
}

void append(Mesh& into, const Mesh& part, const glm::mat4& transform,
            std::optional<glm::vec3> color, std::optional<Surface> surface) {
    const glm::mat3 linear(transform);
    const float det = glm::determinant(linear);
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, where
    // the plain matrix would tilt them. It needs an invertible transform, so no axis may be scaled
    // to 0.
    const glm::mat3 normals = glm::transpose(glm::inverse(linear));
    // The mean scale, taken from the change in volume: doubling every axis gives a determinant of
    // 8 and a factor of 2. Textures thus keep their size on a scaled part; with uneven scaling
    // this holds only on average.
    const float uvScale = std::cbrt(std::abs(det));
    const Index base = next(into);
    into.vertices.reserve(into.vertices.size() + part.vertices.size());
    for (MeshVertex v : part.vertices) {
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normals * v.normal;
        v.normal = glm::length(n) > kTiny ? glm::normalize(n) : v.normal;
        v.uv *= uvScale;
        if (color) v.color = *color;
        // Only what the caller gives replaces the part's own colour or surface, so a part painted
        // beforehand keeps its materials.
        if (surface) v.surface = surface;
        into.vertices.push_back(v);
    }
    // `part` must be a different mesh from `into`: its index count is read again on each turn
    // while `into` grows.
    for (std::size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        const Index a = base + part.indices[t], b = base + part.indices[t + 1],
                    c = base + part.indices[t + 2];
        // A mirror turns the winding round; turn it back so the outside stays outside.
        if (det < 0.0f)
            into.indices.insert(into.indices.end(), {a, c, b});
        else
            into.indices.insert(into.indices.end(), {a, b, c});
    }
}

// Rebuilds normals from the triangles' winding, which must therefore be right already. Only
// triangles that share an index are blended; vertices repeated at a seam or crease stay separate.
void smoothNormals(Mesh& mesh) {
    std::vector<glm::vec3> sum(mesh.vertices.size(), glm::vec3(0.0f));
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Index a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        const glm::vec3 face = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                          mesh.vertices[c].position - mesh.vertices[a].position);
        for (Index i : {a, b, c}) sum[i] += face;  // weighted by area
    }
    // Vertices in no triangle, or whose faces cancel out, keep the normal they had.
    for (std::size_t i = 0; i < sum.size(); ++i)
        if (glm::length(sum[i]) > kTiny) mesh.vertices[i].normal = glm::normalize(sum[i]);
}

std::pair<glm::vec3, glm::vec3> bounds(const Mesh& mesh) {
    // An empty mesh gives a box of no size at the origin, the same result as a single vertex
    // there.
    if (mesh.vertices.empty()) return {glm::vec3(0.0f), glm::vec3(0.0f)};
    // Starting from a real vertex, not from zero, keeps the origin out of the box of a mesh that
    // lies away from it.
    glm::vec3 low{mesh.vertices.front().position}, high{low};
    for (const MeshVertex& v : mesh.vertices) {
        low = glm::min(low, v.position);
        high = glm::max(high, v.position);
    }
    return {low, high};
}

}  // namespace platform::meshes
