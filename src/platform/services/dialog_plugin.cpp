/*
 * Names the operation for a dialog button and passes the press on to the named game object through
 * deliverToGame().
 */
#include "platform/services/dialog_plugin.hpp"

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/services/deliver.hpp"

namespace platform {

const char* answerOperation(DialogButton button) {
    switch (button) {
        case DialogButton::Positive:
            return "pressedPositive";
        case DialogButton::Negative:
            return "pressedNegative";
        case DialogButton::Neutral:
            return "pressedNeutral";
    }
    return "pressedPositive";
}

void sendDialogAnswer(const std::string& objectName, DialogButton button, const std::string& tag) {
    if (objectName.empty()) {
        log::warn("Dialogs", "dialog '{}' answered, but no object was named to hear it", tag);
        return;
    }
    // The lambda copies its values, since it may run after the caller's strings are gone.
    deliverToGame(
        [objectName, button, tag] {
            // Tested again at delivery: without an engine the answer runs at once and has nobody
            // to go to.
            if (Engine::exists()) engine().sendMessage(objectName, answerOperation(button), tag);
        },
        "dialog plug-in");
}

}  // namespace platform
