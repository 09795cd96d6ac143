/*
 * Paints tiling pictures for surfaces on the CPU, with colour in RGB and gloss in alpha. Hashed
 * lattice noise fills a set of shared grids once, on first use; a recipe per surface then mixes
 * samples of those grids, per-texel noise and sine or grid patterns into one texel. surfaceTexture
 * runs the chosen recipe over the picture, evens out its average brightness and packs the bytes.
 * The cloud picture skips the grids and evaluates the noise directly, and surfaceFinish is a plain
 * table that stands apart from the pictures.
 */
#include "platform/render/surface_texture.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace platform {

namespace {

// --- tiling noise -------------------------------------------------------------------------------

std::uint32_t hash(std::uint32_t x, std::uint32_t y, std::uint32_t seed) {
    // Unsigned arithmetic wraps by definition, so the same cell and seed give the same number on
    // each run and platform; the pictures depend on that.
    std::uint32_t h = x * 0x8da6b343u ^ y * 0xd8163841u ^ seed * 0xcb1ab31fu;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return h;
}

float unit(std::uint32_t h) {
    // Keeps the low 24 bits, which a float holds exactly; both 0 and 1 can come out.
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

float smooth(float t) {
    // The slope is zero at 0 and 1, so neighbouring lattice cells join without a visible crease.
    return t * t * (3.0f - 2.0f * t);
}

/// Value noise on a lattice of `px` by `py` cells across the tile, so it wraps at the tile's
/// edges; (u, v) in tiles. Different counts stretch it (blades, brushing).
float valueNoise(float u, float v, int px, int py, std::uint32_t seed) {
    const float x = u * static_cast<float>(px), y = v * static_cast<float>(py);
    const float fx = std::floor(x), fy = std::floor(y);
    const auto wrap = [](float c, int period) {
        // The remainder keeps the sign of a negative coordinate, hence the correction. With 4
        // cells, u = 0.9 gives x = 3.6, which blends lattice columns 3 and 0: the right edge meets
        // the left.
        const int i = static_cast<int>(c) % period;
        return static_cast<std::uint32_t>(i < 0 ? i + period : i);
    };
    const std::uint32_t x0 = wrap(fx, px), x1 = wrap(fx + 1, px);
    const std::uint32_t y0 = wrap(fy, py), y1 = wrap(fy + 1, py);
    const float tx = smooth(x - fx), ty = smooth(y - fy);
    const float a = unit(hash(x0, y0, seed)), b = unit(hash(x1, y0, seed));
    const float c = unit(hash(x0, y1, seed)), d = unit(hash(x1, y1, seed));
    const float top = a + (b - a) * tx, bottom = c + (d - c) * tx;
    return top + (bottom - top) * ty;
}

float valueNoise(float u, float v, int period, std::uint32_t seed) {
    return valueNoise(u, v, period, period, seed);
}

/// Octaves of value noise, 0 to 1 around 0.5.
float fbm(float u, float v, int period, int octaves, std::uint32_t seed) {
    float sum = 0.0f, weight = 0.5f, total = 0.0f;
    for (int o = 0; o < octaves; ++o) {
        // Each octave doubles the cell count, which stays whole and so still wraps: period 4 with
        // 5 octaves uses 4, 8, 16, 32 and 64 cells. The shifted seed keeps the octaves from
        // repeating one pattern.
        sum += valueNoise(u, v, period << o, seed + static_cast<std::uint32_t>(o)) * weight;
        total += weight;
        weight *= 0.5f;
    }
    // Dividing by the weights used (0.875 for three octaves) keeps the range at 0 to 1 for
    // whatever octave count; at least one octave is needed.
    return sum / total;
}

/// Distances to the nearest and second nearest of one random point per cell, in cells, on a
/// wrapping grid of `period` cells.
glm::vec2 cells(float u, float v, int period, std::uint32_t seed) {
    const float x = u * static_cast<float>(period), y = v * static_cast<float>(period);
    const int cx = static_cast<int>(std::floor(x)), cy = static_cast<int>(std::floor(y));
    // These hold squared distances until the return. A point in the 3 by 3 block is at most 2
    // cells away on each axis, 8 when squared, so 9 is always replaced.
    float first = 9.0f, second = 9.0f;
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const int gx = cx + dx, gy = cy + dy;
            // Only the hash sees the wrapped cell; the point itself is placed from the unwrapped
            // gx and gy, so a neighbour across the tile's edge keeps its true distance.
            const auto wx = static_cast<std::uint32_t>(((gx % period) + period) % period);
            const auto wy = static_cast<std::uint32_t>(((gy % period) + period) % period);
            const std::uint32_t h = hash(wx, wy, seed);
            const float px = static_cast<float>(gx) + unit(h);
            // A second multiplication draws the y position from the same hash, so x and y differ
            // without hashing the cell twice.
            const float py = static_cast<float>(gy) + unit(h * 0x27d4eb2du);
            const float d = (px - x) * (px - x) + (py - y) * (py - y);
            if (d < first) {
                // The former nearest becomes the second nearest; overwriting it first would lose
                // it.
                second = first;
                first = d;
            } else if (d < second) {
                second = d;
            }
        }
    return {std::sqrt(first), std::sqrt(second)};
}

/// A random number for the cell of (u, v) on a grid of `period` cells.
float cellValue(float u, float v, int period, std::uint32_t seed) {
    const auto wrap = [period](float c) {
        const int i = static_cast<int>(std::floor(c * static_cast<float>(period))) % period;
        return static_cast<std::uint32_t>(i < 0 ? i + period : i);
    };
    // Only the cell's indices enter the hash, so the value is constant across a cell and jumps at
    // its border.
    return unit(hash(wrap(u), wrap(v), seed));
}

// --- shared fields ------------------------------------------------------------------------------

// The noise every picture is made from, computed once at the largest size (the slow part) and
// read by the recipes at an offset of their own, so two surfaces never look alike.
constexpr int kField = 128;

// Each vector holds kField * kField entries, row by row, texel (x, y) at y * kField + x. At::read
// relies on that layout.
struct Fields {
    std::vector<float> broad, soft, grit, blades, brush;
    std::vector<glm::vec2> stones, plates, pits;  // nearest and second nearest cell point
    std::vector<float> stoneTone;
};

const Fields& fields() {
    // A function-local static is initialised once, even when threads race to the first call; that
    // call pays for all 16384 texels and later ones only return the reference.
    static const Fields f = [] {
        Fields out;
        const std::size_t n = static_cast<std::size_t>(kField) * kField;
        for (auto* v : {&out.broad, &out.soft, &out.grit, &out.blades, &out.brush, &out.stoneTone})
            v->resize(n);
        for (auto* v : {&out.stones, &out.plates, &out.pits}) v->resize(n);
        for (int y = 0; y < kField; ++y)
            for (int x = 0; x < kField; ++x) {
                // Sampling at texel centres keeps the spacing even across the wrap: the last
                // centre lies half a texel before the edge, the first half a texel after it.
                const float u = (static_cast<float>(x) + 0.5f) / kField;
                const float v = (static_cast<float>(y) + 0.5f) / kField;
                const std::size_t i = static_cast<std::size_t>(y * kField + x);
                out.broad[i] = fbm(u, v, 4, 5, 11);
                out.soft[i] = fbm(u, v, 2, 3, 12);
                // One lattice cell per texel: each centre falls midway between four lattice points
                // and gets their mean, so neighbours are related and grit is softer than the white
                // noise of speck().
                out.grit[i] = valueNoise(u, v, 128, 13);
                // 96 cells along u but 12 along v make features narrow in u and eight times longer
                // in v.
                out.blades[i] = valueNoise(u, v, 96, 12, 14);
                // Two cells along u give long streaks. With 256 along v each of the 128 rows lands
                // exactly on its own lattice row (row 3 on 7), so neighbouring rows are unrelated,
                // like brush marks.
                out.brush[i] = valueNoise(u, v, 2, 256, 15);
                out.stones[i] = cells(u, v, 14, 16);
                out.stoneTone[i] = cellValue(u, v, 14, 17);
                out.plates[i] = cells(u, v, 6, 18);
                out.pits[i] = cells(u, v, 24, 19);
            }
        return out;
    }();
    return f;
}

/// Where a recipe is: texel (x, y) of the field, and the tile coordinates (u, v) there.
struct At {
    int x, y;
    float u, v;
    template <class T>
    T read(const std::vector<T>& field, int dx = 0, int dy = 0) const {
        // The mask wraps because kField is a power of two: x = 100 with dx = 71 gives 171 & 127 =
        // 43. Offsets above 127 work the same way, 177 acting as 49.
        const int fx = (x + dx) & (kField - 1), fy = (y + dy) & (kField - 1);
        return field[static_cast<std::size_t>(fy * kField + fx)];
    }
    /// White noise, one number per texel.
    float speck(std::uint32_t seed) const {
        return unit(hash(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y), seed));
    }
};

// --- recipes ------------------------------------------------------------------------------------

/// A texel as the recipes make it: the colour multiplier (about 1 on average) and the gloss.
struct Texel {
    // May exceed 1: surfaceTexture rescales the whole picture and stores half, which leaves room
    // for bright texels.
    glm::vec3 tint{1.0f};
    float gloss = 0.0f;
};

Texel grey(float level, float gloss) {
    return {glm::vec3(level), gloss};
}

Texel dirt(const At& at) {
    const Fields& f = fields();
    const float ground = at.read(f.broad);
    // Fully stone within 0.20 cell of a point and bare ground from 0.32 on; at 0.26 it is half of
    // each, which softens the rim.
    const float stone = std::clamp((0.32f - at.read(f.stones).x) / 0.12f, 0.0f, 1.0f);
    const float shade = at.read(f.stoneTone);
    const float grit = at.read(f.grit);
    float level = 0.8f + (ground - 0.5f) * 0.6f + (grit - 0.5f) * 0.18f;
    // Stones replace the ground's shade instead of adding to it, with a tone of their own from 0.7
    // to 1.3.
    level = level * (1.0f - stone) + (0.7f + shade * 0.6f) * stone;
    const glm::vec3 warm{1.04f, 1.0f, 0.94f};
    return {glm::vec3(level) * glm::mix(glm::vec3(1.0f), warm, ground), 0.05f + stone * 0.1f};
}

Texel grass(const At& at) {
    // Blades: fine across, long along; with patches of lighter and darker turf.
    const Fields& f = fields();
    const float blades = at.read(f.blades);
    const float fine = at.read(f.grit, 71, 13);
    const float patch = at.read(f.broad, 97, 41);
    const float level = 0.65f + blades * 0.5f + (fine - 0.5f) * 0.2f + (patch - 0.5f) * 0.35f;
    const glm::vec3 dry{1.12f, 1.05f, 0.8f};
    // Turf starts to yellow where patch passes 0.375 and is fully dry only at 1, so the lighter
    // patches are also the drier ones.
    const float dryness = std::clamp(patch * 1.6f - 0.6f, 0.0f, 1.0f);
    return {glm::vec3(level) * glm::mix(glm::vec3(1.0f), dry, dryness), 0.08f};
}

Texel rock(const At& at) {
    const Fields& f = fields();
    const float warp = at.read(f.broad, 31, 177);
    // Six whole periods along v let the bands meet at the tile's edge; a fractional count would
    // leave a seam. The warp, itself tiling, bends them by up to 0.35 of a tile.
    const float strata = std::sin((at.v + warp * 0.35f) * glm::two_pi<float>() * 6.0f);
    const glm::vec2 c = at.read(f.plates);
    // The two nearest points are equally far on the border between plates, so the difference drops
    // to 0 there. The value is thus 0 in the crack and 1 from 0.08 cell on, and a crack is
    // darkened to 0.55.
    const float crack = std::clamp((c.y - c.x) / 0.08f, 0.0f, 1.0f);
    const float grain = at.read(f.grit, 19, 203);
    const float level = (0.85f + strata * 0.08f + (warp - 0.5f) * 0.45f + (grain - 0.5f) * 0.12f) *
                        (0.55f + 0.45f * crack);
    return grey(level, 0.15f + (1.0f - crack) * 0.1f);
}

Texel sand(const At& at) {
    const Fields& f = fields();
    const float warp = at.read(f.soft, 55, 12);
    // Ten whole ripples along u, so this tiles too; the warp shifts them by up to four ripple
    // widths.
    const float ripple = std::sin((at.u + warp * 0.4f) * glm::two_pi<float>() * 10.0f);
    const float grain = at.speck(42);
    return grey(0.9f + ripple * 0.06f + (grain - 0.5f) * 0.14f + (warp - 0.5f) * 0.2f, 0.03f);
}

Texel mud(const At& at) {
    const Fields& f = fields();
    const float body = at.read(f.broad, 143, 61);
    // Puddles fade in where the soft noise runs from 0.52 to 0.62; wetness darkens by up to 30
    // percent and lifts the gloss from 0.15 to 1.
    const float wet = std::clamp((at.read(f.soft, 9, 99) - 0.52f) / 0.1f, 0.0f, 1.0f);
    const float grit = at.read(f.grit, 77, 5);
    const float level =
        (0.85f + (body - 0.5f) * 0.6f + (grit - 0.5f) * 0.12f) * (1.0f - wet * 0.3f);
    return grey(level, 0.15f + wet * 0.85f);
}

Texel snow(const At& at) {
    const float drift = at.read(fields().broad, 201, 33);
    // About one texel in 250 sparkles, and only its gloss changes, not its colour.
    const bool sparkle = at.speck(62) > 0.996f;
    return grey(0.94f + (drift - 0.5f) * 0.12f, sparkle ? 1.0f : 0.35f);
}

Texel wood(const At& at) {
    // Four boards a tile, each its own tone, with grain running along them and dark gaps.
    const float board = std::floor(at.v * 4.0f);
    const float across = at.v * 4.0f - board;
    // Hashing the board's number alone gives the whole board one tone; v = 0.30 is board 1, at 0.2
    // of its width.
    const float tone = unit(hash(static_cast<std::uint32_t>(board), 0, 71));
    const float warp = at.read(fields().soft, 17, 150);
    // Nine grain lines cross a board. Tone shifts their phase so that boards differ, and u enters
    // only through the warp, so the lines run along u.
    const float grain =
        std::sin((across * 9.0f + warp * 5.0f + tone * 7.0f) * glm::two_pi<float>());
    // Falls to 0 over the outer 3 percent on both sides of a board, where the level drops to 0.45
    // of its value.
    const float gap = std::clamp(std::min(across, 1.0f - across) / 0.03f, 0.0f, 1.0f);
    const float level = (0.82f + tone * 0.3f + grain * 0.09f) * (0.45f + 0.55f * gap);
    return {glm::vec3(level) * glm::vec3(1.04f, 1.0f, 0.95f), 0.12f};
}

Texel metal(const At& at) {
    const Fields& f = fields();
    const float brushed = at.read(f.brush);
    const float blotch = at.read(f.soft, 120, 7);
    // The brush field read 97 rows further on; keeping only its peaks leaves a few long, thin
    // scratches along u.
    const float scratch = at.read(f.brush, 0, 97) > 0.93f ? 1.0f : 0.0f;
    return grey(0.92f + (brushed - 0.5f) * 0.12f + (blotch - 0.5f) * 0.1f + scratch * 0.15f,
                0.75f + (blotch - 0.5f) * 0.3f);
}

Texel rust(const At& at) {
    // Starting from the metal at the same texel lets uneaten spots show the very same brushed
    // finish.
    const Texel base = metal(at);
    // Bare metal up to 0.42 of the noise, fully rusted from 0.58, half and half at 0.50; the gloss
    // fades to 0.1 along with the colour.
    const float eaten = std::clamp((at.read(fields().broad, 60, 220) - 0.42f) / 0.16f, 0.0f, 1.0f);
    const float flake = at.read(fields().grit, 33, 90);
    const glm::vec3 orange = glm::vec3(1.25f, 0.78f, 0.5f) * (0.8f + flake * 0.4f);
    return {glm::mix(base.tint, orange, eaten), glm::mix(base.gloss, 0.1f, eaten)};
}

Texel asphalt(const At& at) {
    const Fields& f = fields();
    const float grit = at.read(f.grit, 140, 140);
    const float wear = at.read(f.soft, 88, 31);
    float level =
        0.9f + (grit - 0.5f) * 0.25f + (at.speck(101) - 0.5f) * 0.2f + (wear - 0.5f) * 0.25f;
    if (at.speck(102) > 0.985f) level += 0.5f;  // a light stone in the mix
    return grey(level, 0.12f + wear * 0.12f);
}

Texel concrete(const At& at) {
    const Fields& f = fields();
    const float blotch = at.read(f.broad, 13, 111);
    // A pit is full depth within 0.06 cell of its point and gone at 0.12, where it stops
    // darkening.
    const float pit = std::clamp((0.12f - at.read(f.pits).x) / 0.06f, 0.0f, 1.0f);
    const float fine = at.speck(113);
    // The joint between two pours of the formwork, once a tile.
    const float seam = std::clamp(std::abs(at.v - 0.5f) / 0.006f, 0.0f, 1.0f);
    const float level = (0.92f + (blotch - 0.5f) * 0.25f + (fine - 0.5f) * 0.06f) *
                        (1.0f - pit * 0.35f) * (0.8f + 0.2f * seam);
    return grey(level, 0.08f);
}

Texel brick(const At& at) {
    // Six courses a tile, three bricks a course, every other course set half a brick over.
    const float course = std::floor(at.v * 6.0f);
    // Six courses is an even number, so the half-brick shift also alternates correctly across the
    // top and bottom edges.
    const float shift = std::fmod(course, 2.0f) * 0.5f;
    const float along = at.u * 3.0f + shift;
    const float brickX = along - std::floor(along), brickY = at.v * 6.0f - course;
    // 0 at a brick's edge and 1 on its face. The limits differ because bricks are longer than
    // high: 0.05 of a third and 0.1 of a sixth are both 1/60 of a tile, so the joints are equally
    // wide.
    const float mortar =
        std::min(std::min(brickX, 1.0f - brickX) / 0.05f, std::min(brickY, 1.0f - brickY) / 0.1f);
    // The remainder joins a brick cut by the tile's edge: in course 1, u = 0.9 gives 3.2, brick 3,
    // which becomes brick 0, the same as u = 0.1 at 0.8. Both halves get one tone.
    const float tone = unit(hash(static_cast<std::uint32_t>(std::floor(along)) % 3u,
                                 static_cast<std::uint32_t>(course), 121));
    const float grit = at.read(fields().grit, 45, 45);
    const float face = 0.8f + tone * 0.35f + (grit - 0.5f) * 0.15f;
    const glm::vec3 joint{1.5f, 1.5f, 1.45f};  // pale mortar over the brick's own colour
    return {glm::mix(joint, glm::vec3(face), std::clamp(mortar, 0.0f, 1.0f)), 0.06f};
}

Texel rubber(const At& at) {
    return grey(0.95f + (at.read(fields().grit, 7, 7) - 0.5f) * 0.1f, 0.3f);
}

Texel paintCoat(const At& at) {
    return grey(0.98f + (at.read(fields().grit, 100, 3) - 0.5f) * 0.04f, 0.9f);
}

Texel cloth(const At& at) {
    const float warp = std::sin(at.u * glm::two_pi<float>() * 64.0f);
    const float weft = std::sin(at.v * glm::two_pi<float>() * 64.0f);
    // Equal signs mean one thread lies on top, opposite signs the other. At size 128 both sines
    // flip with each texel, which makes a fine checkerboard.
    const float over = (warp * weft) > 0.0f ? 1.0f : 0.0f;
    const float fuzz = at.speck(151);
    return grey(0.88f + over * 0.12f + (fuzz - 0.5f) * 0.1f, 0.04f);
}

Texel glass(const At& at) {
    return grey(1.0f + (at.read(fields().soft, 3, 160) - 0.5f) * 0.04f, 1.0f);
}

using Recipe = Texel (*)(const At&);

// Plain yields nullptr, which must not be called. With no default label, a compiler can warn when
// a new enumerator has no recipe.
Recipe recipeOf(Surface s) {
    switch (s) {
        case Surface::Plain:
            return nullptr;
        case Surface::Dirt:
            return dirt;
        case Surface::Grass:
            return grass;
        case Surface::Rock:
            return rock;
        case Surface::Sand:
            return sand;
        case Surface::Mud:
            return mud;
        case Surface::Snow:
            return snow;
        case Surface::Wood:
            return wood;
        case Surface::Metal:
            return metal;
        case Surface::Rust:
            return rust;
        case Surface::Asphalt:
            return asphalt;
        case Surface::Concrete:
            return concrete;
        case Surface::Brick:
            return brick;
        case Surface::Rubber:
            return rubber;
        case Surface::Paint:
            return paintCoat;
        case Surface::Cloth:
            return cloth;
        case Surface::Glass:
            return glass;
    }
    return nullptr;
}

/// The byte of a value from 0 to 1.
std::uint8_t unitByte(float value) {
    // Clamps before the cast, since a value outside the byte's range would wrap; 0.5 rounds up to
    // 128.
    return static_cast<std::uint8_t>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

SurfaceFinish surfaceFinish(Surface surface) {
    // The values fill SurfaceFinish by position, so their order must follow its members.
    switch (surface) {
        case Surface::Plain:
            return {1.0f, 0.0f, 16.0f};
        case Surface::Dirt:
            return {2.5f, 0.05f, 8.0f};
        case Surface::Grass:
            return {2.0f, 0.05f, 8.0f};
        case Surface::Rock:
            return {4.0f, 0.12f, 16.0f};
        case Surface::Sand:
            return {3.0f, 0.04f, 8.0f};
        case Surface::Mud:
            return {3.0f, 0.35f, 40.0f};
        case Surface::Snow:
            return {3.0f, 0.25f, 30.0f};
        case Surface::Wood:
            return {1.2f, 0.1f, 16.0f};
        case Surface::Metal:
            return {1.0f, 0.6f, 48.0f};
        case Surface::Rust:
            return {1.5f, 0.25f, 24.0f};
        case Surface::Asphalt:
            return {2.0f, 0.08f, 12.0f};
        case Surface::Concrete:
            return {3.0f, 0.06f, 10.0f};
        case Surface::Brick:
            return {1.8f, 0.05f, 10.0f};
        case Surface::Rubber:
            return {0.5f, 0.15f, 20.0f};
        case Surface::Paint:
            return {1.0f, 0.5f, 64.0f};
        case Surface::Cloth:
            return {0.25f, 0.03f, 6.0f};
        case Surface::Glass:
            return {1.0f, 0.9f, 96.0f};
    }
    return {};
}

Texture surfaceTexture(Surface surface, int size) {
    assert(size >= 16 && size <= kField && (size & (size - 1)) == 0 &&
           "a power of two from 16 to 128");
    const Recipe recipe = recipeOf(surface);
    assert(recipe && "Plain has no picture");
    std::vector<Texel> texels(static_cast<std::size_t>(size) * static_cast<std::size_t>(size));
    double sum = 0.0;
    // Whole because both sizes are powers of two: at size 32 the recipe reads every fourth field
    // texel, so a small picture shows the same pattern as a large one.
    const int step = kField / size;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const At at{x * step, y * step,
                        (static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                        (static_cast<float>(y) + 0.5f) / static_cast<float>(size)};
            Texel t = recipe(at);
            // Negative tints would drag the average down and then vanish in the byte, so they are
            // cut before the sum.
            t.tint = glm::max(t.tint, glm::vec3(0.0f));
            // Rec. 709 luminance weights; they add up to 1, so a grey texel counts as its own
            // level.
            sum += 0.2126 * t.tint.r + 0.7152 * t.tint.g + 0.0722 * t.tint.b;
            texels[static_cast<std::size_t>(y * size + x)] = t;
        }
    // Scaled so that it averages out to the surface's own colour, then stored as half of that.
    const float scale =
        sum > 0.0 ? static_cast<float>(static_cast<double>(texels.size()) / sum) : 1.0f;
    Texture out;
    out.width = out.height = size;
    out.rgba.resize(texels.size() * 4);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        // Halving lets a texel up to twice the average fit in a byte; the average itself lands
        // near 128, and whoever reads the picture has to double it. The gloss is stored unhalved.
        const glm::vec3 c = texels[i].tint * scale * 0.5f;
        const float a = std::clamp(texels[i].gloss, 0.0f, 1.0f);
        out.rgba[i * 4 + 0] = unitByte(c.r);
        out.rgba[i * 4 + 1] = unitByte(c.g);
        out.rgba[i * 4 + 2] = unitByte(c.b);
        out.rgba[i * 4 + 3] = unitByte(a);
    }
    return out;
}

Texture cloudTexture(int size) {
    // No upper limit tied to kField here, since the noise is evaluated directly at each texel.
    assert(size >= 16 && (size & (size - 1)) == 0 && "a power of two of at least 16");
    Texture out = Texture::filled(size, size, glm::vec4(0.0f));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(size);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(size);
            // Six octaves from period 4 reach 128 cells, and each wraps, so the clouds tile in
            // both directions.
            const float d = fbm(u, v, 4, 6, 171);
            out.set(x, y, glm::vec4(d, d, d, 1.0f));
        }
    return out;
}

}  // namespace platform
