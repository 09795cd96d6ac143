#include "scenes/splash_logo.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <numbers>
#include <string>

#include "platform/core/game_object.hpp"
#include "progress/deployment_settings.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSpokes = 12;
constexpr int kKnobs = 28;

/// How much of a pixel lies inside an edge at signed distance `d` pixels (inside when negative).
float coverage(float d) {
    return std::clamp(0.5f - d, 0.0f, 1.0f);
}

/// Distance from `p` to the nearest spoke, both measured from the hub in pixels.
float spokeDistance(glm::vec2 p) {
    const float step = kPi / static_cast<float>(kSpokes / 2);
    const float angle = std::atan2(p.y, p.x);
    const float nearest = std::round(angle / step) * step;
    const glm::vec2 along{std::cos(nearest), std::sin(nearest)};
    return std::abs(along.x * p.y - along.y * p.x);  // off the spoke's line
}

struct WheelLayers {
    float radius;  // the tyre's outside, in pixels
    glm::vec4 tyre{0.17f, 0.17f, 0.19f, 1.0f};
    glm::vec4 rim;
    glm::vec4 spoke{0.82f, 0.84f, 0.88f, 1.0f};
};

/// The wheel's colour at `p` (pixels from its centre), from the outside in; alpha 0 off it.
glm::vec4 wheelAt(glm::vec2 p, const WheelLayers& w) {
    const float r = glm::length(p);
    const float knob = std::cos(std::atan2(p.y, p.x) * static_cast<float>(kKnobs)) > 0.1f
                           ? w.radius
                           : w.radius * 0.95f;  // the tread: knobs and the gaps between them
    const float rimOut = w.radius * 0.8f, rimIn = w.radius * 0.71f, hub = w.radius * 0.15f;
    const float onTyre = coverage(r - knob) * coverage(rimOut - r);
    const float onRim = coverage(r - rimOut) * coverage(rimIn - r);
    const float onSpoke =
        coverage(spokeDistance(p) - w.radius * 0.018f) * coverage(r - rimIn) * coverage(hub - r);
    const float onHub = coverage(r - hub);
    glm::vec4 c{0.0f};
    auto over = [&c](glm::vec4 colour, float amount) {
        c = glm::mix(c, glm::vec4(glm::vec3(colour), 1.0f), amount * colour.a);
    };
    over(w.tyre, onTyre);
    over(w.rim, onRim);
    over(w.spoke, onSpoke);
    over(w.rim, onHub);
    over(w.tyre, coverage(r - hub * 0.4f));  // the axle
    return c;
}

std::string capitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char ch) { return static_cast<char>(std::toupper(ch)); });
    return text;
}

}  // namespace

platform::Texture wheelEmblem(int size, glm::vec4 rim) {
    platform::Texture t = platform::Texture::filled(size, size, {0.0f, 0.0f, 0.0f, 0.0f});
    const WheelLayers layers{.radius = static_cast<float>(size) * 0.5f - 1.0f, .rim = rim};
    const float centre = static_cast<float>(size) * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p{static_cast<float>(x) + 0.5f - centre,
                              static_cast<float>(y) + 0.5f - centre};
            t.set(x, y, wheelAt(p, layers));
        }
    return t;
}

void addSplashLogo(platform::Scene& scene, platform::GameObject& card, glm::vec4 accent) {
    platform::GameObject& wheel =
        ui::panel(scene, &card, "SplashWheel", {.offset = {0, -175}, .size = {210, 210}},
                  {1.0f, 1.0f, 1.0f, 1.0f});
    wheel.getComponent<platform::Image>()->texture =
        std::make_shared<const platform::Texture>(wheelEmblem(256, accent));
    const std::string name = capitals(deploymentSettings().gameTitle);
    // The shadow first, so the name is drawn over it.
    auto& shadow = ui::label(scene, &card, "TitleShadow", {.offset = {5, 11}, .size = {1100, 150}},
                             name, 120.0f);
    shadow.color = {0.0f, 0.0f, 0.0f, 0.7f};
    auto& title =
        ui::label(scene, &card, "Title", {.offset = {0, 6}, .size = {1100, 150}}, name, 120.0f);
    title.color = accent;
    ui::panel(scene, &card, "SplashStripe", {.offset = {0, 78}, .size = {760, 6}}, accent);
    ui::panel(scene, &card, "SplashStripeThin", {.offset = {0, 90}, .size = {560, 2}},
              {1.0f, 1.0f, 1.0f, 0.55f});
}

}  // namespace game
