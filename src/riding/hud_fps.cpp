#include "riding/hud_fps.hpp"

#include <cstdio>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

using platform::engine;

std::string HUDFPS::format(float fps) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f FPS", fps);
    return text;
}

void HUDFPS::start() {
    if (!gameObject().getComponent<platform::Text>()) {
        platform::log::info("Riding", "UtilityFramesPerSecond needs a GUIText component!");
        setEnabled(false);
        return;
    }
    timeleft = updateInterval;
}

void HUDFPS::update() {
    const float dt = engine().time().deltaTime();
    timeleft -= dt;
    // A paused frame (zero delta) has no rate to add: it counts neither as a frame nor as a rate,
    // so pausing neither poisons the average with 0/0 nor drags it down.
    if (dt > 0.0f) {
        accum += engine().time().timeScale() / dt;
        ++frames;
    }
    if (timeleft > 0.0f) return;
    if (frames > 0) {
        const float fps = accum / static_cast<float>(frames);
        auto& text = *gameObject().getComponent<platform::Text>();
        text.text = format(fps);
        text.color = fps < 10.0f   ? glm::vec4(1, 0, 0, 1)
                     : fps < 30.0f ? glm::vec4(1, 1, 0, 1)
                                   : glm::vec4(0, 1, 0, 1);
    }
    timeleft = updateInterval;
    accum = 0.0f;
    frames = 0;
}

}  // namespace game
