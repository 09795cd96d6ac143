/*
 * Hands two strings to the platform's chooser as a plain-text send and opens the rating link from
 * the deployment settings. The click handler only starts a sequence, which reads the strings after
 * the end of the frame, not at the click.
 */
#include "services/share_and_rate.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/outside_services.hpp"
#include "progress/deployment_settings.hpp"

namespace game {

using platform::Intent;

// The defaults are copied once, so values set on the component afterwards replace them.
ShareAndRate::ShareAndRate()
    : subject(deploymentSettings().gameTitle), body(deploymentSettings().storePage) {}

void ShareAndRate::OnAndroidTextSharingClick() {
    startSequence(ShareAndroidText());
}

platform::Sequence ShareAndRate::ShareAndroidText() {
    co_await platform::endOfFrame();
    Intent intent;
    intent.setAction(Intent::ACTION_SEND);
    intent.setType("text/plain");
    intent.putExtra(Intent::EXTRA_SUBJECT, subject);
    intent.putExtra(Intent::EXTRA_TEXT, body);
    platform::OutsideServices* services = platform::outsideServices();
    // Null ends the sequence here, before currentActivity() is called.
    if (!services) {
        platform::log::warn("Share", "no share sheet in this build");
        co_return;
    }
    platform::Activity& activity = services->currentActivity();
    const Intent chooser = Intent::createChooser(intent, "Share Via");
    activity.startActivity(chooser);
}

void ShareAndRate::RateUs() {
    platform::engine().app().openURL(deploymentSettings().ratingLink);
}

}  // namespace game
