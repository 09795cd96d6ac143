#pragma once
// The immediate-mode drawing that onGui hooks use: boxes, labels and buttons placed directly on
// the 1280x720 reference canvas, redone every frame. Calls are recorded as plain commands; the
// desktop draws the frame's list over the widgets, and headless runs keep it for tests to read.
// Developer panels that lay themselves out by the screen's own pixels place buttons in screen
// pixels instead (pixelButton); those are recorded on the canvas as well, where they land.

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace platform::gui {

/// A canvas rect: x, y of the top left corner, width, height (reference pixels).
using CanvasRect = glm::vec4;

struct Command {
    enum class Kind { Box, Label, Button };
    Kind kind = Kind::Box;
    CanvasRect rect{0.0f};
    std::string text;
    glm::vec4 color{1.0f};
    float fontSize = 24.0f;
    // A button placed in screen pixels: its rect (origin top left) and caption size there.
    glm::vec4 pixelRect{0.0f};
    float pixelFontSize = 0.0f;
};

/// A rect in screen pixels: x, y of the top left corner, width, height.
using PixelRect = glm::vec4;

/// A filled box.
void box(CanvasRect rect, glm::vec4 color);
/// Text centred in `rect`.
void label(CanvasRect rect, std::string text, float fontSize = 24.0f,
           glm::vec4 color = glm::vec4(1.0f));
/// A button; true on the frame a touch ends on it (a tap or a mouse click).
bool button(CanvasRect rect, std::string text, float fontSize = 24.0f);
/// A button placed in screen pixels with a caption `fontPixels` high on the screen; true on the
/// frame a touch ends on it.
bool pixelButton(PixelRect rect, std::string text, float fontPixels);

/// The commands recorded during this frame's onGui pass, in call order. The list is valid until
/// the next frame's first call.
const std::vector<Command>& commands();

}  // namespace platform::gui
