/*
 * Turns the panel's button presses into edited copies of the settings in effect and hands them to
 * SettingsService::apply, which makes them current at once. The panel keeps two things of its own:
 * the snapshot onEnable() takes, which back() applies again, and the slot that waits for a key or
 * pad button. update() looks for that press first and then rewrites the texts from the service. A
 * slot number means the same place in bindingSlots(), waiting_ and bindingTexts.
 */
#include "settings/settings_screen.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include <fmt/format.h>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "settings/settings_service.hpp"

namespace game {

using platform::engine;

namespace {

std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// Rounds to the nearest whole percent: a volume of 0.678 from a file reads 68%, not 67%.
std::string percent(float v) {
    return fmt::format("{}%", static_cast<int>(std::lround(v * 100.0f)));
}

void show(const platform::Ref<platform::Text>& text, std::string value) {
    if (platform::Text* t = text.get()) t->text = std::move(value);
}

/// "Throttle" for "THROTTLE", "LeanBack" for "LEAN BACK".
std::string objectWord(const char* label) {
    std::string word;
    bool startOfWord = true;
    for (const char* p = label; *p; ++p) {
        if (*p == ' ') {
            startOfWord = true;
            continue;
        }
        word += startOfWord ? *p : static_cast<char>(std::tolower(static_cast<unsigned char>(*p)));
        startOfWord = false;
    }
    return word;
}

}  // namespace

std::string BindingSlot::buttonName() const {
    const std::string word = objectWord(bindableControls()[control].label);
    return "Bind" + word + (key ? std::to_string(*key + 1) : std::string("Pad"));
}

// Built on first use. Each control gives its keys in order and then its pad, so two keys and a pad
// make {0, 0}, {0, 1}, {0, none}. A slot without a key exists only for a control with a pad, so
// the pad can be dereferenced without a test elsewhere.
const std::vector<BindingSlot>& SettingsScreen::bindingSlots() {
    static const std::vector<BindingSlot> slots = [] {
        std::vector<BindingSlot> all;
        const auto& controls = bindableControls();
        for (std::size_t c = 0; c < controls.size(); ++c) {
            for (std::size_t k = 0; k < controls[c].keyNames.size(); ++k) all.push_back({c, k});
            if (controls[c].pad) all.push_back({c, std::nullopt});
        }
        return all;
    }();
    return slots;
}

std::string SettingsScreen::keyCaption(const std::string& key) {
    return key.empty() ? "-" : upper(key);
}

std::string SettingsScreen::padCaption(const std::string& button) {
    static const std::pair<const char*, const char*> names[] = {
        {"dpleft", "LEFT"}, {"dpright", "RIGHT"}, {"dpup", "UP"}, {"dpdown", "DOWN"}};
    for (auto [name, caption] : names)
        if (button == name) return std::string("PAD ") + caption;
    return "PAD " + upper(button);
}

const std::vector<std::pair<int, int>>& SettingsScreen::windowSizes() {
    static const std::vector<std::pair<int, int>> sizes = {
        {1280, 720}, {1600, 900}, {1920, 1080}, {1024, 576}};
    return sizes;
}

// Clearing the wait keeps a binding left pending when the panel was closed from taking the first
// key after it opens again.
void SettingsScreen::onEnable() {
    opened_ = SettingsService::get().current();
    waiting_.reset();
    // The problem stays in the service until a save succeeds, so the warning comes back at each
    // opening before that.
    show(statusText, SettingsService::get().problem().empty()
                         ? std::string()
                         : "The settings file could not be read: saving replaces it");
    showValues();
}

void SettingsScreen::update() {
    takeBinding();
    // Comes after takeBinding() so that a cancelled wait loses its PRESS caption in the same
    // frame.
    showValues();
}

void SettingsScreen::change(const PlayerSettings& edited) {
    SettingsService::get().apply(edited);
    showValues();
}

// The member pointer picks the volume. A step up from 1.0 gives 1.1, which the clamp brings back
// to 1.0.
void SettingsScreen::changeVolume(float PlayerSettings::*volume, float by) {
    PlayerSettings s = SettingsService::get().current();
    // Steps of a tenth, whatever the file held: 0.35 goes to 0.4 or 0.3.
    s.*volume = std::clamp(std::round((s.*volume + by) * 10.0f) / 10.0f, 0.0f, 1.0f);
    change(s);
}

void SettingsScreen::changeTilt(float by) {
    PlayerSettings s = SettingsService::get().current();
    float& tilt = s.controls.tiltSensitivity;
    // Snaps to quarters after the step: 1.1 goes up to 1.25, since 1.35 * 4 = 5.4 rounds to 5.
    tilt = std::clamp(std::round((tilt + by) * 4.0f) / 4.0f, 0.25f, 3.0f);
    change(s);
}

// The volumes keep their values while muted; applyToEngine sends 0 as the master volume instead.
void SettingsScreen::toggleMute() {
    PlayerSettings s = SettingsService::get().current();
    s.mute = !s.mute;
    change(s);
}

void SettingsScreen::toggleFullscreen() {
    PlayerSettings s = SettingsService::get().current();
    s.fullscreen = !s.fullscreen;
    change(s);
}

void SettingsScreen::nextWindowSize() {
    PlayerSettings s = SettingsService::get().current();
    const auto& sizes = windowSizes();
    const auto at =
        std::find(sizes.begin(), sizes.end(), std::pair<int, int>{s.windowWidth, s.windowHeight});
    // A size that is not in the list, such as 1500x800 from a file, leads to the first entry, as
    // the last one does. The end test comes first because at + 1 may not be formed from end().
    const auto next = at == sizes.end() || at + 1 == sizes.end() ? sizes.begin() : at + 1;
    s.windowWidth = next->first;
    s.windowHeight = next->second;
    s.fullscreen = false;  // a size is a window's
    change(s);
}

const std::vector<float>& SettingsScreen::renderScales() {
    static const std::vector<float> scales = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};
    return scales;
}

void SettingsScreen::nextQuality() {
    using platform::GraphicsQuality;
    PlayerSettings s = SettingsService::get().current();
    // Adding 1 relies on the qualities being consecutive from Low to High; High is caught before
    // it and goes back to auto (empty).
    if (!s.quality)
        s.quality = GraphicsQuality::Low;
    else if (*s.quality == GraphicsQuality::High)
        s.quality.reset();
    else
        s.quality = static_cast<GraphicsQuality>(static_cast<int>(*s.quality) + 1);
    change(s);
}

// From 0.75 the first scale below is 0.7; from 0.5 there is none and the choice returns to auto.
// This relies on renderScales() running downwards. The 0.001 margin keeps a scale that differs
// from a step by rounding alone from picking that step again.
void SettingsScreen::nextRenderScale() {
    PlayerSettings s = SettingsService::get().current();
    const auto& scales = renderScales();
    if (!s.renderScale) {
        s.renderScale = scales.front();
    } else {
        // The next step below the one in effect (a file may hold one between the steps).
        const auto below = std::find_if(scales.begin(), scales.end(),
                                        [&](float v) { return v < *s.renderScale - 1e-3f; });
        s.renderScale = below == scales.end() ? std::nullopt : std::optional<float>(*below);
    }
    change(s);
}

void SettingsScreen::toggleGhost() {
    PlayerSettings s = SettingsService::get().current();
    s.ghost = !s.ghost;
    change(s);
}

// An index past the slots is ignored, and a second call moves the wait to the new slot.
void SettingsScreen::bind(std::size_t slot) {
    if (slot >= bindingSlots().size()) return;
    waiting_ = slot;
    const BindingSlot& b = bindingSlots()[slot];
    show(statusText, std::string(b.key ? "Press a key for " : "Press a pad button for ") +
                         bindableControls()[b.control].label + " (Escape keeps it as it is)");
}

void SettingsScreen::takeBinding() {
    if (!waiting_) return;
    const BindingSlot& slot = bindingSlots()[*waiting_];
    const platform::Input& input = engine().input();
    PlayerSettings s = SettingsService::get().current();
    const BindableControl& control = bindableControls()[slot.control];
    if (slot.key) {
        const std::string& key = input.rawKeyDown();
        if (key.empty()) return;
        // The wait ends before the key is judged, so a reserved key closes it without a change.
        waiting_.reset();
        show(statusText, "");
        if (isReservedKey(key)) return;  // Escape: no binding, the wait ends
        s.controls.bindKey(control.keyNames[*slot.key], key);
    } else {
        // A pad wait reads the keyboard for Escape alone; other keys leave it waiting.
        if (input.rawKeyDown() == "escape") {
            waiting_.reset();
            show(statusText, "");
            return;
        }
        const std::string& button = input.rawPadButtonDown();
        if (button.empty()) return;
        waiting_.reset();
        show(statusText, "");
        s.controls.bindPad(*control.pad, button);
    }
    change(s);
}

// Neither the file nor the snapshot changes, so BACK still undoes this.
void SettingsScreen::defaults() {
    change({});
}

void SettingsScreen::save() {
    if (!SettingsService::get().save()) {
        show(statusText, "The settings could not be saved (see the log)");
        return;
    }
    opened_ = SettingsService::get().current();
    gameObject().setActive(false);
}

void SettingsScreen::back() {
    SettingsService::get().apply(opened_);
    waiting_.reset();
    gameObject().setActive(false);
}

void SettingsScreen::showValues() {
    const PlayerSettings& s = SettingsService::get().current();
    show(masterText, percent(s.masterVolume));
    show(effectsText, percent(s.effectsVolume));
    show(engineText, percent(s.engineVolume));
    show(muteText, s.mute ? "MUTED" : "ON");
    show(windowText, s.fullscreen ? "FULL SCREEN" : "WINDOW");
    show(sizeText, fmt::format("{}x{}", s.windowWidth, s.windowHeight));
    show(tiltText, fmt::format("{:.2f}x", s.controls.tiltSensitivity));
    show(ghostText, s.ghost ? "ON" : "OFF");
    // Auto shows what the machine chose: the quality it starts at, the scale the window draws at.
    const platform::Application& app = engine().app();
    show(qualityText,
         s.quality
             ? upper(std::string(platform::qualityName(*s.quality)))
             : "AUTO (" + upper(std::string(platform::qualityName(app.graphicsDefault))) + ")");
    show(scaleText,
         s.renderScale ? percent(*s.renderScale) : "AUTO (" + percent(app.renderScaleInUse) + ")");
    const auto& slots = bindingSlots();
    // Stops at the shorter list, so a panel with fewer texts than slots is filled as far as it
    // goes.
    for (std::size_t i = 0; i < slots.size() && i < bindingTexts.size(); ++i) {
        const BindableControl& control = bindableControls()[slots[i].control];
        std::string caption =
            slots[i].key ? keyCaption(s.controls.physicalKeyOf(control.keyNames[*slots[i].key]))
                         : padCaption(s.controls.padButtonOf(*control.pad));
        // An empty waiting_ equals no index, so without a wait the captions stay.
        if (waiting_ == i) caption = "PRESS";
        show(bindingTexts[i], std::move(caption));
    }
}

}  // namespace game
