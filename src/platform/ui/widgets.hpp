#pragma once
// Widgets: components with a rect on the 1280x720 reference canvas. Panels are plain objects;
// showing a panel is activating its object. The desktop draws these; headless keeps everything
// but the pixels, so tests can read labels and press buttons by object name.

#include <glm/glm.hpp>

#include <string>

#include "platform/core/component.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/ui_event.hpp"

namespace platform {

/// Placement on the reference canvas: anchors and pivot in 0..1 of the parent rect, offset and
/// size in reference pixels.
struct Rect {
    glm::vec2 anchor{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 offset{0.0f, 0.0f};
    glm::vec2 size{100.0f, 40.0f};
};

inline constexpr glm::vec2 kReferenceCanvas{1280.0f, 720.0f};

class Widget : public Component {
  public:
    Rect rect;
    /// The rect in canvas pixels (origin top left), through the parents' widget rects.
    glm::vec4 canvasRect() const;
    /// True when the canvas point (origin top left) lies inside.
    bool contains(glm::vec2 canvasPoint) const;
};

class Text : public Behaviour<Text, Widget> {
  public:
    std::string text;
    float fontSize = 28.0f;
    glm::vec4 color{1.0f};
};

class Image : public Behaviour<Image, Widget> {
  public:
    /// Tints the texture; without one, the image is this colour.
    glm::vec4 color{1.0f};
    /// Stretched over the image's rect when set.
    SharedTexture texture;
};

class Slider : public Behaviour<Slider, Widget> {
  public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value() const { return value_; }
    void setValue(float v);

  private:
    float value_ = 0.0f;
};

class Button : public Behaviour<Button, Widget> {
  public:
    bool interactable = true;
    UiEvent onClick;
    UiEvent onPress;    // pointer went down on it
    UiEvent onRelease;  // pointer came up

    /// A full press and release on the button: press, release, click.
    void click();
    void press();
    void release();
};

/// Opacity of a panel and its children.
class CanvasGroup : public Behaviour<CanvasGroup> {
  public:
    float alpha = 1.0f;
};

/// Clicks the button on the active object named `objectName` in the open scene; false (and a
/// warning) when there is none or it is not interactable.
bool clickButton(const std::string& objectName);

}  // namespace platform

namespace platform {

/// A screen area the game tests touches against (the on-screen riding buttons).
class TouchElement : public Behaviour<TouchElement, Widget> {
  public:
    /// True when the screen point (pixels, origin bottom left, as touches report it) lies on it.
    bool hitTest(glm::vec2 screenPoint) const;
};

/// Converts a screen point (pixels, origin bottom left) to the reference canvas (origin top left).
glm::vec2 screenToCanvas(glm::vec2 screenPoint);

}  // namespace platform
