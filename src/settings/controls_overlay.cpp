#include "settings/controls_overlay.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "settings/settings_screen.hpp"
#include "settings/settings_service.hpp"

namespace game {

using platform::engine;

std::vector<std::string> ControlsOverlay::lines() {
    const platform::InputMapping& m = SettingsService::get().current().controls;
    std::vector<std::string> out;
    for (const BindableControl& c : bindableControls()) {
        std::string line = std::string(c.label) + "   ";
        for (std::size_t k = 0; k < c.keyNames.size(); ++k) {
            if (k > 0) line += " / ";
            line += SettingsScreen::keyCaption(m.physicalKeyOf(c.keyNames[k]));
        }
        if (c.pad) line += " / " + SettingsScreen::padCaption(m.padButtonOf(*c.pad));
        out.push_back(std::move(line));
    }
    // Leaning back on the ground lifts the front wheel only while the bike is tilted; it stays up
    // while the lean is fed and eased, and comes down when let go or leaned forward.
    auto key = [&](const char* game) { return SettingsScreen::keyCaption(m.physicalKeyOf(game)); };
    out.push_back("WHEELIE   " + key("up") + " + HOLD " + key("left") + " + " + key("q") + "/" +
                  key("e"));
    out.push_back("FRONT DOWN   LET GO, OR " + key("right"));
    return out;
}

void ControlsOverlay::start() {
    // The level builds it shown when the player's first ride is due.
    if (!showOnFirstRide) return;
    // Stored on showing, not on closing, so leaving the level early still counts.
    engine().store().setInt(keys::kControlsSeen, 1);
    shownFor_ = kFirstRideSeconds;
}

void ControlsOverlay::onEnable() {
    const std::vector<std::string> text = lines();
    for (std::size_t i = 0; i < text.size() && i < lineTexts.size(); ++i)
        if (platform::Text* t = lineTexts[i].get()) t->text = text[i];
}

void ControlsOverlay::update() {
    if (shownFor_ < 0.0) return;
    shownFor_ -= engine().time().deltaTime();
    if (shownFor_ <= 0.0) close();
}

void ControlsOverlay::close() {
    // Back below zero, so a later opening has no countdown.
    shownFor_ = -1.0;
    gameObject().setActive(false);
}

}  // namespace game
