#pragma once
// Draws the widget tree, the onGui commands (the ads' and the services' overlays come as such
// commands too) and the application's notices with Dear ImGui's draw lists, on the 1280x720
// reference canvas stretched over the window (the same mapping touches use).
// Full-screen plain panels at the bottom of the widget tree are not drawn as layers: the painter
// hands them back as a ScreenVeil for the 3D pass to apply (see screen_veil.hpp), and an opaque
// one leaves out everything drawn before it.
// Needs the ImGui context for its whole life; the fonts are baked when it is made.

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/screen_veil.hpp"
#include "platform/core/application.hpp"
#include "platform/render/texture.hpp"
#include "platform/ui/gui.hpp"

struct ImDrawList;
struct ImFont;

namespace platform {
class Engine;
class Button;
}  // namespace platform

namespace platform::backend {

class WidgetPainter {
  public:
    /// Adds the fonts to the current ImGui context (before its first frame).
    WidgetPainter();
    /// Frees the GL copies of the textures (needs the GL context, as the painter does).
    ~WidgetPainter();
    WidgetPainter(const WidgetPainter&) = delete;
    WidgetPainter& operator=(const WidgetPainter&) = delete;

    /// The window size the canvas is stretched over, in ImGui's display units.
    void setWindowSize(glm::vec2 size) { window_ = glm::max(size, glm::vec2(1.0f)); }

    /// The widgets of the open scene, then of the kept-alive objects. `held` tells which buttons
    /// a pointer holds down (drawn pressed). Returns the veil the full-screen plain panels at the
    /// bottom make, which the 3D pass must apply in their place.
    ScreenVeil paintWidgets(ImDrawList& list, Engine& engine,
                            const std::function<bool(const Button&)>& held);
    void paintGui(ImDrawList& list, const std::vector<gui::Command>& commands);
    /// The application's notices, stacked from the top centre down, words wrapped to fit.
    void paintNotices(ImDrawList& list, const std::vector<Notice>& notices);
    /// True once after some texture went to the GPU anew (its name may be an old one's).
    bool takeUploaded() { return std::exchange(uploaded_, false); }

  private:
    void fillBox(ImDrawList& list, glm::vec4 canvasRect, glm::vec4 color, float rounding = 0.0f);
    /// A GL texture stretched over the rect, tinted.
    void picture(ImDrawList& list, glm::vec4 canvasRect, unsigned texture, glm::vec4 tint);
    void frameBox(ImDrawList& list, glm::vec4 canvasRect, glm::vec4 color, float thickness,
                  float rounding = 0.0f);
    /// Text centred in the rect, each line on its own; `fontSize` in reference pixels.
    void text(ImDrawList& list, glm::vec4 canvasRect, std::string_view text, float fontSize,
              glm::vec4 color);
    void button(ImDrawList& list, glm::vec4 canvasRect, float alpha, bool pressed,
                bool interactable);
    const ImFont* fontFor(float pixels) const;
    /// `content` broken at spaces into lines no wider than `width` reference pixels.
    std::string wrapped(std::string_view content, float fontSize, float width) const;
    /// The GL texture of `texture`, uploaded the first time it is drawn.
    unsigned glTextureOf(const SharedTexture& texture);
    /// Frees the GL copies of textures no widget holds any more.
    void dropUnusedTextures();

    glm::vec2 window_{1280.0f, 720.0f};
    std::vector<std::pair<float, ImFont*>> fonts_;  // baked size, font; smallest first
    struct Uploaded {
        std::weak_ptr<const Texture> source;  // expired: nobody shows it any more
        unsigned name = 0;
    };
    std::map<const Texture*, Uploaded> textures_;
    bool uploaded_ = false;
};

}  // namespace platform::backend
