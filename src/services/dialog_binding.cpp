/*
 * Passes the game's dialogs and toasts to the native plug-in and turns its answers into events.
 * Awake settles which binding stays and registers the three answer handlers; start then publishes
 * it as the instance, fetches the plug-in and tells it the object's name. The operations go
 * through the shared jo and do nothing while it is empty. An answer comes back as a message to the
 * object, which raises the matching event with the dialog's tag and logs it.
 */
#include "services/dialog_binding.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/services/outside_services.hpp"

namespace game {

using platform::engine;
namespace log = platform::log;

std::shared_ptr<platform::DialogPlugin> AndroidDialogAndToastBinding::jo;
std::shared_ptr<platform::DialogPluginClass> AndroidDialogAndToastBinding::jc;
platform::Ref<AndroidDialogAndToastBinding> AndroidDialogAndToastBinding::instance;
platform::Ref<AndroidDialogAndToastBinding> AndroidDialogAndToastBinding::kept_;
StringEvent AndroidDialogAndToastBinding::pressedPositiveEvent("pressedPositiveEvent");
StringEvent AndroidDialogAndToastBinding::pressedNegativeEvent("pressedNegativeEvent");
StringEvent AndroidDialogAndToastBinding::pressedNeutralEvent("pressedNeutralEvent");

void AndroidDialogAndToastBinding::awake() {
    // A copy leaves before registering handlers, so the first binding's registrations stay the
    // ones in use. The copy_ flag covers the case where start still runs on the copy: without it,
    // instance would move to an object about to be destroyed.
    if (kept_ && kept_.get() != this) {
        // The scene holding the binding was loaded again: the first binding stays.
        copy_ = true;
        engine().destroy(gameObject());
        return;
    }
    kept_ = *this;
    gameObject().keepAlive();
    onMessage("pressedPositive", [this](const std::string& tag) { pressedPositive(tag); });
    onMessage("pressedNegative", [this](const std::string& tag) { pressedNegative(tag); });
    onMessage("pressedNeutral", [this](const std::string& tag) { pressedNeutral(tag); });
}

void AndroidDialogAndToastBinding::start() {
    if (copy_) return;
    // Published before the plug-in checks, so callers find a binding even where no plug-in is
    // wired. Between awake and this line kept_ is already set while instance is not, so callers
    // should wait until start has run.
    instance = *this;
    // Answers are addressed by object name, so a nameless object never takes the plug-in and its
    // operations are skipped.
    if (gameObject().name.empty()) return;
    platform::OutsideServices* services = platform::outsideServices();
    if (!services || !services->dialogPluginClass()) return;  // no plug-in: nothing to call
    jc = services->dialogPluginClass();
    jo = jc->getInstance();
    // The name is handed over this once; renaming the object later is not passed on.
    if (jo) jo->setObjectName(gameObject().name);
}

void AndroidDialogAndToastBinding::dialogBoxWithThreeButtons(
    const std::string& title, const std::string& message, const std::string& positiveButtonText,
    const std::string& negativeButtonText, const std::string& neutralButtonText,
    const std::string& iconName, const std::string& Tag) {
    // A call made before start has found the plug-in shows nothing and is not queued for later.
    if (jo)
        jo->dialogBoxWithThreeButtons(title, message, positiveButtonText, negativeButtonText,
                                      neutralButtonText, iconName, Tag);
}

void AndroidDialogAndToastBinding::dialogBoxWithTwoButtons(
    const std::string& title, const std::string& message, const std::string& positiveButtonText,
    const std::string& negativeButtonText, const std::string& iconName, const std::string& Tag) {
    if (jo)
        jo->dialogBoxWithTwoButtons(title, message, positiveButtonText, negativeButtonText,
                                    iconName, Tag);
}

void AndroidDialogAndToastBinding::dialogBoxWithOneButton(const std::string& title,
                                                          const std::string& message,
                                                          const std::string& positiveButtonText,
                                                          const std::string& iconName,
                                                          const std::string& Tag) {
    if (jo) jo->dialogBoxWithOneButton(title, message, positiveButtonText, iconName, Tag);
}

void AndroidDialogAndToastBinding::toastLong(const std::string& message) {
    if (jo) jo->toastLong(message);
}

void AndroidDialogAndToastBinding::toastShort(const std::string& message) {
    if (jo) jo->toastShort(message);
}

// The tag plays no part in the decision to quit: the positive button ends the application for
// every dialog, even a one-button notice.
void AndroidDialogAndToastBinding::pressedPositive(const std::string& Tag) {
    if (pressedPositiveEvent.hasListeners()) pressedPositiveEvent.raise(Tag);
    log::info("Dialogs", "pressedPositive {}", Tag);
    engine().app().quit();
}

void AndroidDialogAndToastBinding::pressedNegative(const std::string& Tag) {
    if (pressedNegativeEvent.hasListeners()) pressedNegativeEvent.raise(Tag);
    log::info("Dialogs", "pressedNegative {}", Tag);
}

void AndroidDialogAndToastBinding::pressedNeutral(const std::string& Tag) {
    if (pressedNeutralEvent.hasListeners()) pressedNeutralEvent.raise(Tag);
    log::info("Dialogs", "pressedNeutral {}", Tag);
}

// Statics outlive a launch within one process. kept_ has to be emptied with the rest: while it
// still refers to another live binding, awake takes the next one for a copy and destroys it.
void AndroidDialogAndToastBinding::resetStatics() {
    jo.reset();
    jc.reset();
    instance.reset();
    kept_.reset();
    pressedPositiveEvent.clear();
    pressedNegativeEvent.clear();
    pressedNeutralEvent.clear();
}

}  // namespace game
