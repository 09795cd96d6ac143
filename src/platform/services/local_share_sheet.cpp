#include "platform/services/local_share_sheet.hpp"

#include "platform/base/log.hpp"

namespace platform {

void LocalShareSheet::startActivity(const Intent& intent) {
    const Intent* shared = intent.action() == Intent::ACTION_CHOOSER ? intent.target() : &intent;
    if (!shared || shared->action() != Intent::ACTION_SEND || shared->type() != "text/plain") {
        log::warn("Share", "nothing here handles '{}'",
                  shared ? shared->action() : intent.action());
        return;
    }
    // The title and the link come from the deployment settings: whatever control characters
    // they hold reach the clipboard (and whatever the player pastes into) as visible escapes.
    const std::string subject =
        log::escapeControl(shared->extra(Intent::EXTRA_SUBJECT).value_or(""));
    const std::string text = log::escapeControl(shared->extra(Intent::EXTRA_TEXT).value_or(""));
    const std::string both = subject.empty() ? text : subject + "\n" + text;
    ++shares_;
    const bool copied = clipboard_ ? clipboard_(both) : true;
    if (copied) copied_ = both;
    if (copied)
        log::info("Share", "shared text copied to the clipboard ({} characters)", both.size());
    else
        log::warn("Share", "shared text could not be copied to the clipboard");
    if (toasts_) toasts_->toastShort(copied ? kCopied : kNotCopied);
}

}  // namespace platform
