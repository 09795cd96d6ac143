/*
 * Turns widgets, gui commands and notices into ImGui draw list entries. The paint methods work in
 * reference canvas units and pass their rects to fillBox, frameBox, picture and text, which scale
 * them to the window size last set. Pictures go through a cache of GL textures that is cleared of
 * dead entries at the start of paintWidgets. Entries are drawn in the order they are added, so
 * later ones cover earlier ones.
 */
#include "platform/backend/widget_painter.hpp"

#include <imgui.h>

#include "platform/backend/gl.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/backend/widget_walk.hpp"
#include "platform/base/log.hpp"
#include "platform/ui/widgets.hpp"

namespace platform::backend {

namespace {

// The widgets' face, from the font package the project's package list installs (the build sets
// the path; see STUNT_FONT_FILE in src/CMakeLists.txt). One file, so every machine draws the same
// glyphs; ImGui's own font, whose thin strokes the window tests cannot read, only when it is
// missing.
#ifndef STUNT_FONT_FILE
#define STUNT_FONT_FILE "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
#endif
const char* const kFontFile = STUNT_FONT_FILE;
// Baked sizes: text is drawn from the nearest larger one, scaled down.
const float kBakedSizes[] = {30.0f, 64.0f, 128.0f};
// The game writes plain ASCII; fewer glyphs bake faster at start-up.
const ImWchar kGlyphs[] = {0x0020, 0x007E, 0};

const glm::vec4 kButtonFill{0.10f, 0.13f, 0.20f, 0.72f};
const glm::vec4 kButtonPressed{0.30f, 0.45f, 0.70f, 0.85f};
const glm::vec4 kButtonEdge{0.92f, 0.94f, 1.00f, 0.95f};
const glm::vec4 kSliderTrack{0.08f, 0.09f, 0.12f, 0.80f};
const glm::vec4 kSliderFill{0.30f, 0.75f, 1.00f, 1.00f};
const glm::vec4 kNoticeFill{0.06f, 0.06f, 0.08f, 0.90f};
const glm::vec4 kNoticeEdge{0.98f, 0.62f, 0.16f, 1.00f};
// The notice sizes are reference pixels; the drawing helpers scale them to the window.
constexpr float kNoticeFontSize = 24.0f;
constexpr float kNoticeWidth = 1000.0f;  // of the 1280 reference pixels
constexpr float kNoticeTop = 16.0f;
constexpr float kNoticeGap = 10.0f;
constexpr float kNoticePadding = 14.0f;

ImU32 packed(glm::vec4 c) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a, 0.0f, 1.0f)));
}

// Scales the colour's own alpha, so a half transparent colour in a half faded group ends at a
// quarter.
glm::vec4 faded(glm::vec4 c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

}  // namespace

WidgetPainter::WidgetPainter() {
    ImGuiIO& io = ImGui::GetIO();
    std::error_code ec;
    // The error code overload keeps a failing file check from throwing; it counts as a missing
    // file.
    const char* file = std::filesystem::exists(kFontFile, ec) ? kFontFile : nullptr;
    // The sizes must be added smallest first, because fontFor takes the first that is large
    // enough.
    for (float size : kBakedSizes) {
        ImFont* font = nullptr;
        if (file) {
            ImFontConfig config;
            config.OversampleH = 1;  // the large sizes need no oversampling; keeps the atlas small
            // ImGui keeps the pointer to the glyph ranges until the atlas is built, so kGlyphs has
            // to outlive this constructor.
            font = io.Fonts->AddFontFromFileTTF(file, size, &config, kGlyphs);
        }
        // Covers both a missing file and one that gave no font, so each baked size has an entry.
        if (!font) {
            ImFontConfig config;
            config.SizePixels = size;
            font = io.Fonts->AddFontDefault(&config);
        }
        fonts_.emplace_back(size, font);
    }
    if (file)
        log::info("UI", "font {}", file);
    else
        log::warn("UI",
                  "no font at {} (scripts/install-deps.sh installs it); using the "
                  "built-in one",
                  kFontFile);
}

// Only the textures are freed here; the fonts belong to ImGui's atlas.
WidgetPainter::~WidgetPainter() {
    for (auto& [key, t] : textures_) glDeleteTextures(1, &t.name);
}

// Takes a texture that is not null and holds pixels: paintWidgets checks valid() before it calls.
// A texture already uploaded is found by its address and not read again.
unsigned WidgetPainter::glTextureOf(const SharedTexture& texture) {
    auto it = textures_.find(texture.get());
    // A new texture may sit where a freed one was: the weak pointer tells them apart.
    if (it != textures_.end() && it->second.source.lock() == texture) return it->second.name;
    Uploaded& u = textures_[texture.get()];
    // An entry left by a freed texture at the same address keeps its GL name and gets new
    // contents. That is why uploaded_ is set even when no name is generated: whoever remembers
    // pictures by name must learn of the change.
    if (u.name == 0) glGenTextures(1, &u.name);
    uploaded_ = true;
    u.source = texture;
    glBindTexture(GL_TEXTURE_2D, u.name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture->width, texture->height, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture->rgba.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return u.name;
}

// Runs before paintWidgets adds any picture, so no name it puts in the list is deleted under it.
void WidgetPainter::dropUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second.source.expired()) {
            glDeleteTextures(1, &it->second.name);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

// Picks the smallest baked size that is not below the wanted one: 36 pixels takes 64, exactly 30
// takes 30. Beyond 128 the largest font is scaled up.
const ImFont* WidgetPainter::fontFor(float pixels) const {
    for (const auto& [size, font] : fonts_)
        if (size >= pixels) return font;
    return fonts_.back().second;
}

// Rects are x, y, width, height. In a 1920x1080 window the scale is 1.5 both ways, so {100, 40,
// 200, 60} fills from (150, 60) to (450, 150). Rounding follows the vertical scale alone, which
// keeps corners circular when the window has another aspect.
void WidgetPainter::fillBox(ImDrawList& list, glm::vec4 r, glm::vec4 color, float rounding) {
    if (color.a <= 0.0f) return;
    const glm::vec2 s = window_ / kReferenceCanvas;
    list.AddRectFilled(ImVec2(r.x * s.x, r.y * s.y), ImVec2((r.x + r.z) * s.x, (r.y + r.w) * s.y),
                       packed(color), rounding * s.y);
}

void WidgetPainter::picture(ImDrawList& list, glm::vec4 r, unsigned texture, glm::vec4 tint) {
    if (tint.a <= 0.0f) return;
    const glm::vec2 s = window_ / kReferenceCanvas;
    // The GL name itself travels as ImGui's texture id, widened first to the size of a pointer.
    list.AddImage(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(texture)),
                  ImVec2(r.x * s.x, r.y * s.y), ImVec2((r.x + r.z) * s.x, (r.y + r.w) * s.y),
                  ImVec2(0, 0), ImVec2(1, 1), packed(tint));
}

void WidgetPainter::frameBox(ImDrawList& list, glm::vec4 r, glm::vec4 color, float thickness,
                             float rounding) {
    if (color.a <= 0.0f) return;
    const glm::vec2 s = window_ / kReferenceCanvas;
    // A stroke never gets thinner than one pixel, so frames stay visible in small windows.
    const float t = std::max(1.0f, thickness * s.y);
    // Inset by half the stroke so the frame stays inside the widget's rect.
    list.AddRect(ImVec2(r.x * s.x + t * 0.5f, r.y * s.y + t * 0.5f),
                 ImVec2((r.x + r.z) * s.x - t * 0.5f, (r.y + r.w) * s.y - t * 0.5f), packed(color),
                 rounding * s.y, 0, t);
}

void WidgetPainter::text(ImDrawList& list, glm::vec4 r, std::string_view content, float fontSize,
                         glm::vec4 color) {
    if (content.empty() || color.a <= 0.0f) return;
    const glm::vec2 s = window_ / kReferenceCanvas;
    // Text follows the vertical scale only, so a window of another aspect moves it but does not
    // stretch the letters.
    const float pixels = std::max(1.0f, fontSize * s.y);
    const ImFont* font = fontFor(pixels);
    std::vector<std::string_view> lines;
    // Splits at line breaks and keeps empty lines, which still take up height: "a\n\nb" gives
    // three lines.
    for (std::size_t start = 0;;) {
        const std::size_t end = content.find('\n', start);
        lines.push_back(content.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    const float lineHeight = pixels;
    // Centres the block as a whole: at scale 1, two lines of 24 in a rect with y = 100 and height
    // 60 start at 130 - 24 = 106 and 130.
    float y = (r.y + r.w * 0.5f) * s.y - lineHeight * static_cast<float>(lines.size()) * 0.5f;
    for (std::string_view line : lines) {
        const ImVec2 size =
            font->CalcTextSizeA(pixels, 1e9f, 0.0f, line.data(), line.data() + line.size());
        const float x = (r.x + r.z * 0.5f) * s.x - size.x * 0.5f;
        // Whole pixel positions keep the glyphs from being smeared between neighbouring pixels.
        list.AddText(font, pixels, ImVec2(std::floor(x), std::floor(y)), packed(color), line.data(),
                     line.data() + line.size());
        y += lineHeight;
    }
}

// Draws the box and its edge without a label; paintGui adds the text of its own buttons
// afterwards.
void WidgetPainter::button(ImDrawList& list, glm::vec4 r, float alpha, bool pressed,
                           bool interactable) {
    // A button that cannot be used is drawn at half strength: the normal fill's alpha of 0.72
    // becomes 0.36.
    const float dim = interactable ? 1.0f : 0.5f;
    fillBox(list, r, faded(pressed ? kButtonPressed : kButtonFill, alpha * dim), 10.0f);
    frameBox(list, r, faded(kButtonEdge, alpha * dim), 3.0f, 10.0f);
}

namespace {

/// The colour a plain image covering the whole canvas gives, as ImGui would pack it; nothing for
/// any other widget.
std::optional<glm::vec4> backdropColour(const WidgetVisit& v) {
    const auto* image = dynamic_cast<const Image*>(&v.widget);
    // An image with a usable picture is no plain panel, however much it covers.
    if (!image || (image->texture && image->texture->valid())) return std::nullopt;
    const glm::vec4 r = image->canvasRect();
    if (r.x > 0.0f || r.y > 0.0f || r.x + r.z < kReferenceCanvas.x ||
        r.y + r.w < kReferenceCanvas.y)
        return std::nullopt;
    // Going through ImGui's 8-bit packing gives the veil the same rounding as a drawn box. An
    // alpha of 0.999 packs to 255, comes back as exactly 1.0 and so counts as opaque.
    const ImU32 c = packed(faded(image->color, v.alpha));
    const auto channel = [c](int shift) {
        return static_cast<float>((c >> shift) & 0xFF) / 255.0f;
    };
    return glm::vec4(channel(IM_COL32_R_SHIFT), channel(IM_COL32_G_SHIFT),
                     channel(IM_COL32_B_SHIFT), channel(IM_COL32_A_SHIFT));
}

}  // namespace

// Collects the widgets first, because which of them can be skipped depends on ones that come
// later. For a clear panel, an opaque panel, a clear panel and a button, the first loop sets first
// to 2, the second folds the clear panel at 2 into the veil, and drawing starts with the button at
// 3.
ScreenVeil WidgetPainter::paintWidgets(ImDrawList& list, Engine& engine,
                                       const std::function<bool(const Button&)>& held) {
    dropUnusedTextures();
    std::vector<WidgetVisit> visits;
    walkWidgets(engine, [&](const WidgetVisit& v) { visits.push_back(v); });

    // The last opaque backdrop hides everything drawn before it; the plain backdrops right above
    // it (or at the very bottom) fold into one veil over the scene.
    ScreenVeil veil;
    std::size_t first = 0;
    for (std::size_t i = 0; i < visits.size(); ++i) {
        const std::optional<glm::vec4> c = backdropColour(visits[i]);
        if (c && c->a >= 1.0f) {
            // Starts the veil afresh: nothing of the scene is kept, and the panel's colour takes
            // its place.
            veil = {.keep = 0.0f, .add = glm::vec3(*c)};
            first = i + 1;
        }
    }
    for (; first < visits.size(); ++first) {
        const std::optional<glm::vec4> c = backdropColour(visits[first]);
        // Stops at the first widget that is no backdrop. A panel above it must be drawn as a
        // layer, since it has to cover that widget too.
        if (!c) break;
        veil.cover(glm::vec3(*c), c->a);
    }

    for (std::size_t i = first; i < visits.size(); ++i) {
        const WidgetVisit& v = visits[i];
        const glm::vec4 r = v.widget.canvasRect();
        if (auto* image = dynamic_cast<const Image*>(&v.widget)) {
            if (image->texture && image->texture->valid())
                picture(list, r, glTextureOf(image->texture), faded(image->color, v.alpha));
            else
                fillBox(list, r, faded(image->color, v.alpha));
        } else if (auto* t = dynamic_cast<const Text*>(&v.widget)) {
            text(list, r, t->text, t->fontSize, faded(t->color, v.alpha));
        } else if (auto* slider = dynamic_cast<const Slider*>(&v.widget)) {
            // An empty or reversed range shows an empty track instead of dividing by zero.
            // Otherwise a value of 2.5 between 0 and 10 gives 0.25, a fill 50 wide on a track of
            // 200.
            const float range = slider->maxValue - slider->minValue;
            const float f =
                range > 0.0f ? std::clamp((slider->value() - slider->minValue) / range, 0.0f, 1.0f)
                             : 0.0f;
            // Rounding by half the height gives the track and its fill semicircular ends.
            fillBox(list, r, faded(kSliderTrack, v.alpha), r.w * 0.5f);
            if (f > 0.0f)
                fillBox(list, {r.x, r.y, r.z * f, r.w}, faded(kSliderFill, v.alpha), r.w * 0.5f);
        } else if (auto* b = dynamic_cast<const Button*>(&v.widget)) {
            // An empty held function is allowed and means that no button is pressed.
            button(list, r, v.alpha, held && held(*b), b->interactable);
        }
        // A TouchElement is an area the game tests touches against: nothing to draw.
    }
    return veil;
}

// Draws the commands in list order. Their buttons carry no state, so they look unpressed and
// usable.
void WidgetPainter::paintGui(ImDrawList& list, const std::vector<gui::Command>& commands) {
    for (const gui::Command& c : commands) {
        switch (c.kind) {
            case gui::Command::Kind::Box:
                fillBox(list, c.rect, c.color);
                break;
            case gui::Command::Kind::Label:
                text(list, c.rect, c.text, c.fontSize, c.color);
                break;
            case gui::Command::Kind::Button:
                button(list, c.rect, 1.0f, false, true);
                text(list, c.rect, c.text, c.fontSize, glm::vec4(1.0f));
                break;
        }
    }
}

// Each box grows with its wrapped text: two lines take 2 * 24 + 2 * 14 = 76, so after a first
// notice at 16 the next starts at 16 + 76 + 10 = 102.
void WidgetPainter::paintNotices(ImDrawList& list, const std::vector<Notice>& notices) {
    float top = kNoticeTop;
    for (const Notice& n : notices) {
        const std::string lines =
            wrapped(n.text, kNoticeFontSize, kNoticeWidth - 2 * kNoticePadding);
        // One more line than there are breaks; breaks already in the notice's text count too, as
        // text() splits at them as well.
        const float count = static_cast<float>(std::count(lines.begin(), lines.end(), '\n') + 1);
        const float height = count * kNoticeFontSize + 2 * kNoticePadding;
        const glm::vec4 box{(kReferenceCanvas.x - kNoticeWidth) * 0.5f, top, kNoticeWidth, height};
        fillBox(list, box, kNoticeFill, 8.0f);
        frameBox(list, box, kNoticeEdge, 2.0f, 8.0f);
        text(list, box, lines, kNoticeFontSize, glm::vec4(1.0f));
        top += height + kNoticeGap;
    }
}

// Fills each line greedily: a word joins the current line unless that would exceed the width. If
// "aa bb" fits and "aa bb cc" does not, the result is "aa bb\ncc".
std::string WidgetPainter::wrapped(std::string_view content, float fontSize, float width) const {
    // Measured at the reference size: the canvas scales text and box alike.
    const ImFont* font = fontFor(fontSize);
    auto widthOf = [&](std::string_view s) {
        return font->CalcTextSizeA(fontSize, 1e9f, 0.0f, s.data(), s.data() + s.size()).x;
    };
    std::string out, line;
    std::size_t start = 0;
    // The last word sets start to one past the size, which ends the loop. Empty content passes
    // through once and gives an empty string.
    while (start <= content.size()) {
        std::size_t end = content.find(' ', start);
        if (end == std::string_view::npos) end = content.size();
        const std::string_view word = content.substr(start, end - start);
        const std::string candidate =
            line.empty() ? std::string(word) : line + " " + std::string(word);
        // A word wider than the limit is not cut: it gets a line of its own and sticks out. The
        // check for an empty line avoids a blank line before it when it comes first.
        if (!line.empty() && widthOf(candidate) > width) {
            out += line + "\n";
            line = std::string(word);
        } else {
            line = candidate;
        }
        start = end + 1;
    }
    // The last line is still pending when the loop ends, so it is added here without a break after
    // it.
    return out + line;
}

}  // namespace platform::backend
