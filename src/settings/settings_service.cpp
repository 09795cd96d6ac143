/*
 * Holds the one set of settings in effect and carries changes to the engine. open() stores what it
 * read without touching the engine, apply() stores and passes on, and save() writes what is
 * current to the file open() was given. Because apply() compares with what is current, handing it
 * the settings already in effect asks for no window mode.
 */
#include "settings/settings_service.hpp"

#include "platform/audio/audio_device.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/input/input.hpp"

namespace game {

SettingsService& SettingsService::get() {
    static SettingsService service;
    return service;
}

void SettingsService::open(std::filesystem::path file) {
    file_ = std::move(file);
    SettingsRead read = readSettingsFile(file_);
    current_ = std::move(read.settings);
    problem_ = std::move(read.problem);
}

void SettingsService::reset() {
    current_ = {};
    file_.clear();
    problem_.clear();
}

void SettingsService::apply(const PlayerSettings& settings) {
    // Compared before current_ is overwritten, since afterwards the two would be equal.
    const bool window = settings.fullscreen != current_.fullscreen ||
                        settings.windowWidth != current_.windowWidth ||
                        settings.windowHeight != current_.windowHeight;
    current_ = settings;
    if (platform::Engine::exists()) applyToEngine(platform::engine(), current_, window);
}

bool SettingsService::save() {
    if (file_.empty()) {
        platform::log::warn("Settings", "No settings file to save to");
        return false;
    }
    try {
        writeSettingsFile(file_, current_);
    } catch (const std::exception& e) {
        platform::log::error("Settings", "Settings not saved: {}", e.what());
        return false;
    }
    // The file now holds these settings, so the reason it could not be read is gone.
    problem_.clear();
    platform::log::info("Settings", "Settings saved to {}", file_.string());
    return true;
}

void applyToEngine(platform::Engine& engine, const PlayerSettings& s, bool window) {
    engine.input().mapping() = s.controls;
    engine.app().graphics = {.quality = s.quality, .renderScale = s.renderScale};
    // An engine whose audio is not an AudioDevice gets no volumes.
    if (auto* audio = dynamic_cast<platform::AudioDevice*>(&engine.audio())) {
        audio->setMasterVolume(s.mute ? 0.0f : s.masterVolume);
        audio->setChannelVolume(platform::AudioChannel::Effects, s.effectsVolume);
        audio->setChannelVolume(platform::AudioChannel::Engine, s.engineVolume);
    }
    if (window)
        engine.app().requestWindowMode(
            {.fullscreen = s.fullscreen, .width = s.windowWidth, .height = s.windowHeight});
}

}  // namespace game
