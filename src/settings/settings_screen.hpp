#pragma once
// SettingsScreen: the settings panel, opened from the main menu and from the pause menu. Every
// change is heard, felt and seen at once (the volumes, the bindings, the window), BACK puts back
// what was in effect when the panel opened, SAVE writes the settings file and closes the panel.
// A binding button waits for the next key (or pad button) pressed; Escape, which stays the back
// key, cancels the wait instead of being bound.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"
#include "settings/player_settings.hpp"

namespace game {

/// One binding button: a key of a control (`key` its index in keyNames), or its pad button.
struct BindingSlot {
    std::size_t control = 0;
    std::optional<std::size_t> key;  // none: the pad
    /// "BindThrottle1", "BindThrottle2", "BindThrottlePad", as the panel names its buttons.
    std::string buttonName() const;
};

class SettingsScreen : public platform::Behaviour<SettingsScreen> {
  public:
    static constexpr float kVolumeStep = 0.1f;
    static constexpr float kTiltStep = 0.25f;

    /// The texts the panel shows its values in.
    platform::Ref<platform::Text> masterText, effectsText, engineText, muteText, windowText,
        sizeText, tiltText, ghostText, qualityText, scaleText, statusText;
    /// One text per binding slot, in bindingSlots() order.
    std::vector<platform::Ref<platform::Text>> bindingTexts;

    void onEnable() override;
    void update() override;

    // Button operations.
    void masterDown() { changeVolume(&PlayerSettings::masterVolume, -kVolumeStep); }
    void masterUp() { changeVolume(&PlayerSettings::masterVolume, kVolumeStep); }
    void effectsDown() { changeVolume(&PlayerSettings::effectsVolume, -kVolumeStep); }
    void effectsUp() { changeVolume(&PlayerSettings::effectsVolume, kVolumeStep); }
    void engineDown() { changeVolume(&PlayerSettings::engineVolume, -kVolumeStep); }
    void engineUp() { changeVolume(&PlayerSettings::engineVolume, kVolumeStep); }
    void toggleMute();
    void toggleFullscreen();
    void nextWindowSize();
    void tiltDown() { changeTilt(-kTiltStep); }
    void tiltUp() { changeTilt(kTiltStep); }
    void toggleGhost();
    /// Auto (the machine's), low, medium, high, and round again.
    void nextQuality();
    /// Auto (the quality's own), then 100 % down to 50 % of the window's width and height.
    void nextRenderScale();
    /// Waits for the key or pad button of `slot` (an index into bindingSlots()).
    void bind(std::size_t slot);
    void defaults();
    void save();
    void back();

    /// Every binding button of the panel, control after control.
    static const std::vector<BindingSlot>& bindingSlots();
    /// How the panel names a key or pad button: "UP", "W", "PAD A", "PAD LEFT"; "-" for none.
    static std::string keyCaption(const std::string& key);
    static std::string padCaption(const std::string& button);
    /// The window sizes the size button steps through.
    static const std::vector<std::pair<int, int>>& windowSizes();
    /// The render scales the scale button steps through after auto.
    static const std::vector<float>& renderScales();

    /// The slot waiting for its key, if any.
    std::optional<std::size_t> waiting() const { return waiting_; }

  private:
    void changeVolume(float PlayerSettings::*volume, float by);
    void changeTilt(float by);
    void change(const PlayerSettings& edited);
    void takeBinding();
    void showValues();

    PlayerSettings opened_;  // in effect when the panel opened: BACK puts them back
    std::optional<std::size_t> waiting_;
};

}  // namespace game
