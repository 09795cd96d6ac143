#include "platform/render/backdrop_mesh.hpp"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

constexpr float kTau = glm::two_pi<float>();
constexpr int kColumns = 720;  // around a smooth ring

/// One upright edge of a silhouette: where it stands on the ring, how high it reaches and the
/// colour at its top (its foot is a darker shade of it).
struct Column {
    float angle;
    float height;
    glm::vec3 top{1.0f};
};

float random(std::uint32_t i, std::uint32_t seed) {
    std::uint32_t h = i * 0x9e3779b1u ^ seed * 0x85ebca6bu;
    h ^= h >> 15;
    h *= 0x2c1b3c6du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xffffffu) / static_cast<float>(0xffffff);
}

glm::vec3 onRing(float angle, float y) {
    return {std::cos(angle), y, std::sin(angle)};
}

/// The ring through the columns, in order of angle, closed from the last back to the first.
/// Faces look inward, lit a little from above.
Mesh ring(const std::vector<Column>& columns) {
    Mesh mesh;
    for (const Column& c : columns) {
        const glm::vec3 in = -onRing(c.angle, 0.0f);
        mesh.vertices.push_back({onRing(c.angle, c.height),
                                 glm::normalize(in + glm::vec3(0, 0.7f, 0)),
                                 glm::vec2(c.angle, c.height), c.top});
        mesh.vertices.push_back({onRing(c.angle, -kBackdropSkirt), in,
                                 glm::vec2(c.angle, -kBackdropSkirt), c.top * 0.55f});
    }
    const auto n = static_cast<std::uint32_t>(columns.size());
    for (std::uint32_t i = 0; i < n; ++i) {
        const std::uint32_t a = i * 2, b = ((i + 1) % n) * 2;
        // Seen from the centre, angle rises to the left: wound counter-clockwise from inside.
        // Two columns at one angle are a step in the skyline: nothing stands between them.
        const glm::vec3 pa = mesh.vertices[a + 1].position, pb = mesh.vertices[b + 1].position;
        if (glm::length(pa - pb) < 1e-6f) continue;
        mesh.indices.insert(mesh.indices.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    return mesh;
}

/// A smooth ring whose height is `height(angle)`, coloured by `colour(angle, height)`.
template <class Height, class Colour>
std::vector<Column> smoothProfile(Height height, Colour colour) {
    std::vector<Column> out;
    for (int i = 0; i < kColumns; ++i) {
        const float a = kTau * static_cast<float>(i) / kColumns;
        const float h = height(a);
        out.push_back({a, h, colour(a, h)});
    }
    return out;
}

/// Noise along the ring that wraps at a full turn: `waves` bumps around, smoothly joined.
float ringNoise(float angle, int waves, std::uint32_t seed) {
    const float x = angle / kTau * static_cast<float>(waves);
    const int i = static_cast<int>(std::floor(x));
    const float t = x - static_cast<float>(i);
    const float s = t * t * (3.0f - 2.0f * t);
    const auto at = [&](int k) {
        return random(static_cast<std::uint32_t>(((k % waves) + waves) % waves), seed);
    };
    return at(i) + (at(i + 1) - at(i)) * s;
}

float ridges(float angle, std::uint32_t seed) {
    float sum = 0.0f, weight = 0.5f;
    for (int o = 0; o < 5; ++o) {
        const float n = ringNoise(angle, 12 << o, seed + static_cast<std::uint32_t>(o));
        sum += (1.0f - std::abs(n * 2.0f - 1.0f)) * weight;  // sharp crests
        weight *= 0.5f;
    }
    return sum;
}

// --- the kinds ----------------------------------------------------------------------------------

std::array<Mesh, 2> hills() {
    auto rolling = [](float amplitude, std::uint32_t seed) {
        return [=](float a) {
            return 0.02f +
                   amplitude * (ringNoise(a, 9, seed) * 0.6f + ringNoise(a, 23, seed + 1) * 0.3f +
                                ringNoise(a, 61, seed + 2) * 0.1f);
        };
    };
    const auto green = [](float, float) { return glm::vec3(1.0f); };
    return {ring(smoothProfile(rolling(0.035f, 1), green)),
            ring(smoothProfile(rolling(0.07f, 5), green))};
}

std::array<Mesh, 2> mountains() {
    const auto foothills = [](float a) {
        return 0.02f + 0.035f * ringNoise(a, 17, 11) + 0.012f * ringNoise(a, 53, 12);
    };
    const auto peaks = [](float a) { return 0.03f + 0.16f * ridges(a, 21); };
    // Snow on what stands highest.
    const auto snowCapped = [](float, float h) {
        const float snow = std::clamp((h - 0.115f) / 0.03f, 0.0f, 1.0f);
        return glm::mix(glm::vec3(1.0f), glm::vec3(2.2f), snow);
    };
    return {ring(smoothProfile(foothills, [](float, float) { return glm::vec3(1.0f); })),
            ring(smoothProfile(peaks, snowCapped))};
}

std::array<Mesh, 2> dunes() {
    // Long windward slopes, short steep lee faces.
    const auto dune = [](int waves, float amplitude, std::uint32_t seed) {
        return [=](float a) {
            const float x = a / kTau * static_cast<float>(waves);
            const float t = x - std::floor(x);
            const float shape = t < 0.75f ? t / 0.75f : (1.0f - t) / 0.25f;
            const float size = 0.6f + 0.4f * ringNoise(a, waves, seed);
            return 0.012f + amplitude * size * shape * shape * (3.0f - 2.0f * shape);
        };
    };
    const auto sandy = [](float, float h) { return glm::vec3(0.9f + h * 3.0f); };
    return {ring(smoothProfile(dune(40, 0.025f, 31), sandy)),
            ring(smoothProfile(dune(18, 0.05f, 33), sandy))};
}

std::array<Mesh, 2> forest() {
    // The near ring: a tree line of pointed crowns; the far one wooded hills.
    std::vector<Column> trees;
    constexpr int kTrees = 900;
    for (int i = 0; i < kTrees; ++i) {
        const float a = kTau * static_cast<float>(i) / kTrees;
        const float width = kTau / kTrees;
        const float tall = 0.03f + 0.025f * random(static_cast<std::uint32_t>(i), 41);
        const float tone = 0.75f + 0.35f * random(static_cast<std::uint32_t>(i), 42);
        trees.push_back({a, 0.012f, glm::vec3(tone)});
        trees.push_back({a + width * 0.5f, tall, glm::vec3(tone)});
    }
    const auto wooded = [](float a) {
        return 0.035f + 0.05f * ringNoise(a, 11, 43) + 0.006f * ringNoise(a, 400, 44);
    };
    return {ring(trees),
            ring(smoothProfile(wooded, [](float, float) { return glm::vec3(0.85f); }))};
}

/// Blocks side by side round the ring: heights between `low` and `high`, some towers.
std::vector<Column> blocks(float low, float high, std::uint32_t seed, int count) {
    std::vector<Column> out;
    float a = 0.0f;
    for (int i = 0; a < kTau; ++i) {
        const auto k = static_cast<std::uint32_t>(i);
        const float width = kTau / static_cast<float>(count) * (0.5f + random(k, seed));
        float h = low + (high - low) * random(k, seed + 1) * random(k, seed + 2);
        if (random(k, seed + 3) > 0.93f) h = high * (1.2f + random(k, seed + 4));  // a tower
        const glm::vec3 face{0.8f + 0.4f * random(k, seed + 5)};
        const float end = std::min(kTau, a + width);
        out.push_back({a, h, face});
        out.push_back({end, h, face});
        a = end;
    }
    return out;
}

std::array<Mesh, 2> skyline() {
    return {ring(blocks(0.01f, 0.05f, 51, 260)), ring(blocks(0.02f, 0.09f, 61, 180))};
}

/// Cranes on the quay: a mast and a jib over the water, flat shapes facing the centre.
void addCranes(Mesh& mesh, std::uint32_t seed) {
    constexpr int kCranes = 14;
    for (int i = 0; i < kCranes; ++i) {
        const float a =
            kTau * (static_cast<float>(i) + random(static_cast<std::uint32_t>(i), seed)) / kCranes;
        const float tall = 0.06f + 0.03f * random(static_cast<std::uint32_t>(i), seed + 1);
        const float reach = 0.03f + 0.02f * random(static_cast<std::uint32_t>(i), seed + 2);
        const auto quad = [&](float a0, float a1, float y0, float y1) {
            const auto base = static_cast<std::uint32_t>(mesh.vertices.size());
            for (auto [angle, y] :
                 {std::pair{a0, y0}, std::pair{a0, y1}, std::pair{a1, y1}, std::pair{a1, y0}}) {
                const glm::vec3 p = onRing(angle, y) * glm::vec3(0.995f, 1.0f, 0.995f);
                mesh.vertices.push_back(
                    {p, -onRing(angle, 0.0f), glm::vec2(angle, y), glm::vec3(0.7f, 0.55f, 0.35f)});
            }
            mesh.indices.insert(mesh.indices.end(),
                                {base, base + 2, base + 1, base, base + 3, base + 2});
        };
        quad(a, a + 0.002f, 0.0f, tall);                         // the mast
        quad(a - reach * 0.3f, a + reach, tall - 0.006f, tall);  // the jib
    }
}

std::array<Mesh, 2> harbour() {
    std::array<Mesh, 2> layers{ring(blocks(0.008f, 0.025f, 71, 200)), Mesh{}};
    addCranes(layers[0], 73);
    const auto headland = [](float a) {
        return 0.015f + 0.05f * ringNoise(a, 7, 75) * ringNoise(a, 19, 76);
    };
    layers[1] = ring(smoothProfile(headland, [](float, float) { return glm::vec3(0.9f); }));
    return layers;
}

}  // namespace

std::array<Mesh, 2> backdropMeshes(Backdrop kind) {
    switch (kind) {
        case Backdrop::None:
            return {};
        case Backdrop::Hills:
            return hills();
        case Backdrop::Mountains:
            return mountains();
        case Backdrop::Dunes:
            return dunes();
        case Backdrop::Forest:
            return forest();
        case Backdrop::Skyline:
            return skyline();
        case Backdrop::Harbour:
            return harbour();
    }
    return {};
}

}  // namespace platform
