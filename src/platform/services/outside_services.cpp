/*
 * Ties the social service, the activity and the dialog plug-in into one engine device, passes each
 * frame's update to the first and last of them, and finds the device again through the engine.
 */
#include "platform/services/outside_services.hpp"

#include "platform/core/engine.hpp"
#include "platform/services/local_dialog_plugin.hpp"
#include "platform/services/local_share_sheet.hpp"

namespace platform {

// Takes the instance from the member dialogs_, because the parameter is already moved from;
// plugin_ must therefore stay declared after dialogs_.
OutsideServices::OutsideServices(std::unique_ptr<SocialGameService> social,
                                 std::unique_ptr<Activity> activity,
                                 std::shared_ptr<DialogPluginClass> dialogs)
    : social_(std::move(social)),
      activity_(std::move(activity)),
      dialogs_(std::move(dialogs)),
      plugin_(dialogs_ ? dialogs_->getInstance() : nullptr) {}

void OutsideServices::update(double unscaledTime) {
    social_->update(unscaledTime);
    if (plugin_) plugin_->update(unscaledTime);
}

OutsideServices* outsideServices() {
    if (!Engine::exists()) return nullptr;
    // A null device, or one of another type, casts to null.
    return dynamic_cast<OutsideServices*>(engine().services());
}

std::unique_ptr<OutsideServices> localServices(LocalSocialSettings social) {
    auto dialogs = std::make_shared<LocalDialogPlugin>();
    return std::make_unique<OutsideServices>(
        std::make_unique<LocalSocialService>(std::move(social)),
        std::make_unique<LocalShareSheet>(dialogs), dialogs);
}

}  // namespace platform
