/*
 * Holds dialogs and toasts in two containers that work in opposite order. Dialogs form a stack:
 * the three opening methods all end in open(), and press() answers and removes the newest. Toasts
 * form a queue: update() ages the front one by the time since the previous call and drops it when
 * its seconds are up. Answers go to the stored object name, so that has to be set before a button
 * is pressed.
 */
#include "platform/services/local_dialog_plugin.hpp"

#include <algorithm>

#include "platform/base/log.hpp"

namespace platform {

bool NativeDialog::has(DialogButton button) const {
    switch (button) {
        case DialogButton::Positive:
            return !positive.empty();
        case DialogButton::Negative:
            return !negative.empty();
        case DialogButton::Neutral:
            return !neutral.empty();
    }
    return false;
}

void LocalDialogPlugin::open(NativeDialog dialog) {
    // An empty name asks for no icon; an unknown one is cleared below, so a stored dialog names an
    // entry of kIcons or nothing.
    const bool known = dialog.icon.empty() || std::find(std::begin(kIcons), std::end(kIcons),
                                                        dialog.icon) != std::end(kIcons);
    if (!known) {
        log::warn("Dialogs", "no icon named '{}'; dialog '{}' shows none", dialog.icon, dialog.tag);
        dialog.icon.clear();
    }
    log::info("Dialogs", "dialog '{}' up ({})", dialog.title, dialog.tag);
    dialogs_.push_back(std::move(dialog));
}

void LocalDialogPlugin::dialogBoxWithThreeButtons(
    const std::string& title, const std::string& message, const std::string& positiveButtonText,
    const std::string& negativeButtonText, const std::string& neutralButtonText,
    const std::string& iconName, const std::string& tag) {
    open(
        {title, message, positiveButtonText, negativeButtonText, neutralButtonText, iconName, tag});
}

void LocalDialogPlugin::dialogBoxWithTwoButtons(
    const std::string& title, const std::string& message, const std::string& positiveButtonText,
    const std::string& negativeButtonText, const std::string& iconName, const std::string& tag) {
    open({title, message, positiveButtonText, negativeButtonText, "", iconName, tag});
}

void LocalDialogPlugin::dialogBoxWithOneButton(const std::string& title, const std::string& message,
                                               const std::string& positiveButtonText,
                                               const std::string& iconName,
                                               const std::string& tag) {
    open({title, message, positiveButtonText, "", "", iconName, tag});
}

void LocalDialogPlugin::toast(const std::string& message, double seconds) {
    log::info("Dialogs", "toast: {}", message);
    toasts_.push_back({message, seconds, 0.0});
}

void LocalDialogPlugin::toastLong(const std::string& message) {
    toast(message, kLongToastSeconds);
}

void LocalDialogPlugin::toastShort(const std::string& message) {
    toast(message, kShortToastSeconds);
}

void LocalDialogPlugin::update(double unscaledTime) {
    // The first call has no earlier time and counts as zero, and so does a clock that steps back:
    // shownFor never shrinks.
    const double elapsed = lastUpdate_ ? std::max(0.0, unscaledTime - *lastUpdate_) : 0.0;
    lastUpdate_ = unscaledTime;
    // One toast stands at a time; the next one waits for its turn.
    if (toasts_.empty()) return;
    toasts_.front().shownFor += elapsed;
    // At most one toast leaves per update and its surplus is not passed on: a 2 s toast aged by
    // 1.5 s and then 1 s goes at 2.5 s, and the next starts from 0.
    if (toasts_.front().shownFor >= toasts_.front().seconds) toasts_.pop_front();
}

const NativeDialog* LocalDialogPlugin::dialogShown() const {
    return dialogs_.empty() ? nullptr : &dialogs_.back();
}

bool LocalDialogPlugin::press(DialogButton button) {
    if (dialogs_.empty() || !dialogs_.back().has(button)) return false;
    // The tag is copied because pop_back() destroys its dialog. Popping before sending means that
    // a dialog opened in response is not the one removed.
    const std::string tag = dialogs_.back().tag;
    dialogs_.pop_back();
    sendDialogAnswer(objectName_, button, tag);
    return true;
}

const NativeToast* LocalDialogPlugin::toastShown() const {
    return toasts_.empty() ? nullptr : &toasts_.front();
}

}  // namespace platform
