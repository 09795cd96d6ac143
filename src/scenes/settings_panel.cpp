/*
 * Builds the settings panel and the controls overlay and ties their buttons to SettingsScreen and
 * ControlsOverlay. Each builder makes the panel, adds its component, then stores references to the
 * value texts in that component as the widgets are created; those texts start empty, for the
 * component to fill. The helpers each make one piece of a row and, where it shows a value, return
 * its text. Whether the panel is visible is decided last, once its children exist.
 */
#include "scenes/settings_panel.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "scenes/ui_builder.hpp"
#include "settings/controls_overlay.hpp"
#include "settings/settings_screen.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;
using ui::Place;

namespace {

const glm::vec4 kPanel{0.05f, 0.07f, 0.12f, 1.0f};
const glm::vec4 kAccent{0.96f, 0.55f, 0.12f, 1.0f};
constexpr float kRowFont = 22.0f;

/// A place on the panel by its top-left corner.
Place at(float x, float y, float w, float h) {
    // Anchor and pivot are both zero, so the offset runs from the panel's top-left corner to the
    // widget's own.
    return {.anchor = {0.0f, 0.0f}, .offset = {x, y}, .size = {w, h}, .pivot = {0.0f, 0.0f}};
}

/// The caption text of a button made by ui::button.
Ref<platform::Text> captionOf(platform::Button& b) {
    // Depends on ui::button naming its caption after the button plus "Label". If that naming
    // changed, this would return an empty Ref and the value would have no text to appear in.
    platform::Transform* label = b.transform().find(b.gameObject().name + "Label");
    return label ? Ref<platform::Text>(label->gameObject().getComponent<platform::Text>())
                 : Ref<platform::Text>();
}

using Op = void (SettingsScreen::*)();

// An Op takes no arguments, so one helper serves all the plain buttons; the binding buttons need a
// slot number and use a lambda instead.
platform::Button& opButton(Scene& scene, GameObject& panel, const std::string& name, Place place,
                           const char* caption, Ref<SettingsScreen> screen, Op op) {
    auto& b = ui::button(scene, &panel, name, place, caption);
    b.onClick.add(screen, name, op);
    return b;
}

/// "MASTER VOLUME  [-] 80% [+]": a stepped value with its two buttons.
Ref<platform::Text> stepper(Scene& scene, GameObject& panel, float y, const char* label,
                            const std::string& name, Ref<SettingsScreen> screen, Op down, Op up) {
    // Across the row: caption 40 to 320, minus 330 to 386, value 392 to 502, plus 508 to 564. The
    // toggles, at 330 and 234 wide, end at 564 as well, which keeps the column's right edge
    // straight.
    ui::label(scene, &panel, name + "Caption", at(40, y, 280, 44), label, kRowFont);
    opButton(scene, panel, name + "Down", at(330, y, 56, 44), "-", screen, down);
    auto& value = ui::label(scene, &panel, name + "Text", at(392, y, 110, 44), "", kRowFont);
    opButton(scene, panel, name + "Up", at(508, y, 56, 44), "+", screen, up);
    return value;
}

/// "SOUND  [ON]": a button that shows its own value.
Ref<platform::Text> toggle(Scene& scene, GameObject& panel, float x, float y, float w,
                           const std::string& name, Ref<SettingsScreen> screen, Op op) {
    return captionOf(opButton(scene, panel, name, at(x, y, w, 44), "", screen, op));
}

/// The top of row `i` of either column: the rows stop clear of the banner at the bottom.
float rowY(std::size_t i) {
    // Rows are 48 apart and their widgets 44 or 46 high. Row 9 starts at 96 + 9 * 48 = 528 and
    // ends at 572, just above the status line at 578; a row 10 would run into it.
    return 96.0f + static_cast<float>(i) * 48.0f;
}

void buildLeftColumn(Scene& scene, GameObject& panel, SettingsScreen& s) {
    Ref<SettingsScreen> r(s);
    using S = SettingsScreen;
    s.masterText = stepper(scene, panel, rowY(0), "MASTER VOLUME", "MasterVolume", r,
                           &S::masterDown, &S::masterUp);
    s.effectsText = stepper(scene, panel, rowY(1), "EFFECTS VOLUME", "EffectsVolume", r,
                            &S::effectsDown, &S::effectsUp);
    s.engineText = stepper(scene, panel, rowY(2), "ENGINE VOLUME", "EngineVolume", r,
                           &S::engineDown, &S::engineUp);
    ui::label(scene, &panel, "SoundCaption", at(40, rowY(3), 280, 44), "SOUND", kRowFont);
    s.muteText = toggle(scene, panel, 330, rowY(3), 234, "MuteButton", r, &S::toggleMute);
    ui::label(scene, &panel, "WindowCaption", at(40, rowY(4), 280, 44), "WINDOW", kRowFont);
    s.windowText =
        toggle(scene, panel, 330, rowY(4), 234, "FullscreenButton", r, &S::toggleFullscreen);
    // This row has no caption of its own: the button sits right under the one in the WINDOW row.
    s.sizeText = toggle(scene, panel, 330, rowY(5), 234, "WindowSizeButton", r, &S::nextWindowSize);
    s.tiltText =
        stepper(scene, panel, rowY(6), "TILT SENSITIVITY", "Tilt", r, &S::tiltDown, &S::tiltUp);
    ui::label(scene, &panel, "GhostCaption", at(40, rowY(7), 280, 44), "GHOST OF THE BEST RUN",
              kRowFont);
    s.ghostText = toggle(scene, panel, 330, rowY(7), 234, "GhostButton", r, &S::toggleGhost);
    ui::label(scene, &panel, "QualityCaption", at(40, rowY(8), 280, 44), "GRAPHICS", kRowFont);
    s.qualityText = toggle(scene, panel, 330, rowY(8), 234, "QualityButton", r, &S::nextQuality);
    ui::label(scene, &panel, "RenderScaleCaption", at(40, rowY(9), 280, 44), "RENDER SCALE",
              kRowFont);
    s.scaleText =
        toggle(scene, panel, 330, rowY(9), 234, "RenderScaleButton", r, &S::nextRenderScale);
}

/// A row per control: its name, a button per key, one for its pad button.
void buildBindings(Scene& scene, GameObject& panel, SettingsScreen& s) {
    auto& title =
        ui::label(scene, &panel, "ControlsTitle", at(620, 54, 540, 40), "CONTROLS", 26.0f);
    title.color = kAccent;
    const auto& slots = SettingsScreen::bindingSlots();
    const auto& controls = bindableControls();
    Ref<SettingsScreen> r(s);
    // A control's row is its index in bindableControls(). The loop below places buttons by
    // slot.control, so names and buttons line up only while both use the same order.
    for (std::size_t c = 0; c < controls.size(); ++c) {
        const float y = rowY(c);
        ui::label(scene, &panel, std::string("Control") + std::to_string(c), at(610, y, 220, 46),
                  controls[c].label, 20.0f);
    }
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const BindingSlot& slot = slots[i];
        const float y = rowY(slot.control);
        // Key 0 starts at 830 and key 1 at 946, ending at 1056; a slot without a key is the pad's,
        // at 1062. A third key would land on the pad's column.
        const float x = slot.key ? 830.0f + static_cast<float>(*slot.key) * 116.0f : 1062.0f;
        // The pad's column is wider: "PAD RIGHT" is its longest name.
        auto& b =
            ui::button(scene, &panel, slot.buttonName(), at(x, y, slot.key ? 110 : 150, 46), "");
        // The handler keeps the slot's index, and bindingTexts grows by one entry per slot even if
        // no caption is found, so text i belongs to slot i. Skipping a slot here would shift all
        // later texts.
        b.onClick.add(slot.buttonName(), [r, i] { r->bind(i); });
        s.bindingTexts.push_back(captionOf(b));
    }
}

}  // namespace

GameObject& buildSettingsPanel(Scene& scene, GameObject* parent) {
    GameObject& panel = ui::panel(scene, parent, "SettingsPanel", {.size = {1220, 680}}, kPanel);
    auto& screen = panel.addComponent<SettingsScreen>();
    auto& title = ui::label(scene, &panel, "SettingsTitle", at(0, 10, 1220, 50), "SETTINGS", 40.0f);
    title.color = kAccent;
    buildLeftColumn(scene, panel, screen);
    buildBindings(scene, panel, screen);
    screen.statusText =
        ui::label(scene, &panel, "SettingsStatusText", at(40, 578, 1140, 26), "", 20.0f);
    Ref<SettingsScreen> r(screen);
    // Three buttons 220 wide, 260 apart: the middle one spans 500 to 720, centred on the 1220 wide
    // panel.
    opButton(scene, panel, "SettingsDefaultsButton", at(240, 610, 220, 56), "DEFAULTS", r,
             &SettingsScreen::defaults);
    opButton(scene, panel, "SettingsBackButton", at(500, 610, 220, 56), "BACK", r,
             &SettingsScreen::back);
    opButton(scene, panel, "SettingsSaveButton", at(760, 610, 220, 56), "SAVE", r,
             &SettingsScreen::save);
    // Stays hidden until something activates it, as the pause menu's button does in
    // addRideOptions.
    panel.setActive(false);
    return panel;
}

GameObject& buildControlsOverlay(Scene& scene, GameObject* parent, bool firstRide) {
    // At the left, clear of the objective, the countdown, the timer and the riding buttons.
    GameObject& panel =
        ui::panel(scene, parent, "ControlsOverlay",
                  {.anchor = {0.0f, 0.5f}, .offset = {160, -45}, .size = {300, 410}}, kPanel);
    auto& overlay = panel.addComponent<ControlsOverlay>();
    // The same flag decides the visibility below, so the component knows when the panel came up by
    // itself.
    overlay.showOnFirstRide = firstRide;
    auto& title =
        ui::label(scene, &panel, "ControlsOverlayTitle", at(0, 8, 300, 36), "CONTROLS", 26.0f);
    title.color = kAccent;
    const std::size_t lines = ControlsOverlay::lines().size();
    // Lines start at 48 and are 30 apart. Ten fit: the tenth ends at 346, above the button at 356,
    // while an eleventh would overlap it.
    for (std::size_t i = 0; i < lines; ++i)
        overlay.lineTexts.push_back(ui::label(scene, &panel, "ControlsLine" + std::to_string(i),
                                              at(8, 48 + static_cast<float>(i) * 30, 284, 28), "",
                                              15.0f));
    ui::button(scene, &panel, "ControlsOkButton", at(90, 356, 120, 44), "OK")
        .onClick.add(Ref<ControlsOverlay>(overlay), "close", &ControlsOverlay::close);
    panel.setActive(firstRide);
    return panel;
}

}  // namespace game
