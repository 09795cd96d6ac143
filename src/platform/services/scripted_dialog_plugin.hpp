#pragma once
// A dialog plug-in for tests: it shows nothing and writes down every call of the plug-in's own
// (its method name and its string arguments in order); answer() then plays a button press the way
// the plug-in delivers one.

#include <string>
#include <vector>

#include "platform/services/dialog_plugin.hpp"

namespace platform {

class ScriptedDialogPlugin final : public DialogPlugin,
                                   public DialogPluginClass,
                                   public std::enable_shared_from_this<ScriptedDialogPlugin> {
  public:
    /// A call: the method's name, then its arguments.
    using Call = std::vector<std::string>;

    std::shared_ptr<DialogPlugin> getInstance() override { return shared_from_this(); }
    void setObjectName(const std::string& name) override {
        objectName = name;
        calls.push_back({"setObjectName", name});
    }
    void dialogBoxWithThreeButtons(const std::string& title, const std::string& message,
                                   const std::string& positive, const std::string& negative,
                                   const std::string& neutral, const std::string& icon,
                                   const std::string& tag) override {
        calls.push_back(
            {"dialogBoxWithThreeButtons", title, message, positive, negative, neutral, icon, tag});
    }
    void dialogBoxWithTwoButtons(const std::string& title, const std::string& message,
                                 const std::string& positive, const std::string& negative,
                                 const std::string& icon, const std::string& tag) override {
        calls.push_back({"dialogBoxWithTwoButtons", title, message, positive, negative, icon, tag});
    }
    void dialogBoxWithOneButton(const std::string& title, const std::string& message,
                                const std::string& positive, const std::string& icon,
                                const std::string& tag) override {
        calls.push_back({"dialogBoxWithOneButton", title, message, positive, icon, tag});
    }
    void toastLong(const std::string& message) override { calls.push_back({"toastLong", message}); }
    void toastShort(const std::string& message) override {
        calls.push_back({"toastShort", message});
    }

    /// The player presses `button` of the dialog tagged `tag` (delivered at the next frame).
    void answer(DialogButton button, const std::string& tag) {
        sendDialogAnswer(objectName, button, tag);
    }

    std::vector<Call> calls;
    std::string objectName;
};

}  // namespace platform
