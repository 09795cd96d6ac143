/*
 * Records immediate-mode boxes, labels and buttons into one command list and answers button hits
 * in the same call. Drawing calls go through thisFrame(), which empties the list once the engine's
 * frame number has moved on, so callers need no begin or end. Hits are tested against the rect
 * just passed in, not against the recorded list.
 */
#include "platform/ui/gui.hpp"

#include <cstdint>

#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/widgets.hpp"

namespace platform::gui {

namespace {

// One list for the process: it holds only text and rects, never a pointer into a scene, and it
// starts over with the first call of each frame.
struct Recording {
    std::uint64_t frame = ~std::uint64_t{0};
    std::vector<Command> commands;
};

Recording& recording() {
    static Recording r;
    return r;
}

std::uint64_t currentFrame() {
    return Engine::exists() ? engine().time().frameCount() : 0;
}

std::vector<Command>& thisFrame() {
    Recording& r = recording();
    const std::uint64_t frame = currentFrame();
    if (r.frame != frame) {
        r.frame = frame;
        r.commands.clear();
    }
    return r.commands;
}

bool inside(CanvasRect r, glm::vec2 p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.z && p.y <= r.y + r.w;
}

}  // namespace

void box(CanvasRect rect, glm::vec4 color) {
    thisFrame().push_back({.kind = Command::Kind::Box, .rect = rect, .text = {}, .color = color});
}

void label(CanvasRect rect, std::string text, float fontSize, glm::vec4 color) {
    thisFrame().push_back({.kind = Command::Kind::Label,
                           .rect = rect,
                           .text = std::move(text),
                           .color = color,
                           .fontSize = fontSize});
}

bool button(CanvasRect rect, std::string text, float fontSize) {
    thisFrame().push_back({.kind = Command::Kind::Button,
                           .rect = rect,
                           .text = std::move(text),
                           .fontSize = fontSize});
    if (!Engine::exists()) return false;
    for (const Touch& t : engine().input().touches())
        if (t.phase == TouchPhase::Ended && inside(rect, screenToCanvas(t.position))) return true;
    return false;
}

bool pixelButton(PixelRect rect, std::string text, float fontPixels) {
    const glm::vec2 screen =
        Engine::exists() ? glm::vec2(engine().app().screenWidth, engine().app().screenHeight)
                         : kReferenceCanvas;
    // Canvas units per pixel: on a 2560x1440 screen k is 0.5 on both axes, so a rect at 100, 40 is
    // recorded at 50, 20. The floor of 1 keeps a zero screen size from dividing by zero.
    const glm::vec2 k = kReferenceCanvas / glm::max(screen, glm::vec2(1.0f));
    thisFrame().push_back({.kind = Command::Kind::Button,
                           .rect = {rect.x * k.x, rect.y * k.y, rect.z * k.x, rect.w * k.y},
                           .text = std::move(text),
                           .fontSize = fontPixels * k.y,
                           .pixelRect = rect,
                           .pixelFontSize = fontPixels});
    if (!Engine::exists()) return false;
    for (const Touch& t : engine().input().touches()) {
        // Touch positions count y up from the bottom while the rect counts down from the top: on a
        // 720-pixel-high screen, y 700 becomes 20.
        const glm::vec2 topLeft{t.position.x, screen.y - t.position.y};
        if (t.phase == TouchPhase::Ended && inside(rect, topLeft)) return true;
    }
    return false;
}

const std::vector<Command>& commands() {
    Recording& r = recording();
    // With no drawing call yet this frame the list still holds an older frame's commands, so they
    // are dropped before it is returned.
    if (r.frame != currentFrame()) r.commands.clear();
    return r.commands;
}

}  // namespace platform::gui
