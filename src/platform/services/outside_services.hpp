#pragma once
// The outside services besides the ads, as one device the app chooses at start and passes into
// the engine: the social game service, the activity that starts the share sheet, and the native
// dialog plug-in's entry class. The game's local implementations work on the desktop and
// headless; the scripted ones let tests play the answers.

#include <filesystem>
#include <memory>

#include "platform/core/frame_devices.hpp"
#include "platform/services/dialog_plugin.hpp"
#include "platform/services/local_social_service.hpp"
#include "platform/services/share_sheet.hpp"
#include "platform/services/social_game_service.hpp"

namespace platform {

class OutsideServices final : public FrameServices {
  public:
    OutsideServices(std::unique_ptr<SocialGameService> social, std::unique_ptr<Activity> activity,
                    std::shared_ptr<DialogPluginClass> dialogs);

    SocialGameService& social() { return *social_; }
    /// The activity the game runs in (what the share sheet starts from).
    Activity& currentActivity() { return *activity_; }
    /// The dialog plug-in's entry class.
    const std::shared_ptr<DialogPluginClass>& dialogPluginClass() const { return dialogs_; }

    void update(double unscaledTime) override;
    const char* holdingScreen() const override { return social_->screenUp(); }
    bool dialogUp() const override { return plugin_ && plugin_->dialogUp(); }

  private:
    std::unique_ptr<SocialGameService> social_;
    std::unique_ptr<Activity> activity_;
    std::shared_ptr<DialogPluginClass> dialogs_;
    std::shared_ptr<DialogPlugin> plugin_;  // the entry class's instance, for its updates
};

/// The engine's outside services; null without an engine or when it was wired without them.
OutsideServices* outsideServices();

/// The local services: the social game service on `social`, the clipboard share sheet and our
/// own dialog plug-in.
std::unique_ptr<OutsideServices> localServices(LocalSocialSettings social);

}  // namespace platform
