#pragma once
// Our own dialog and toast plug-in. Dialogs are drawn by the game over everything
// (platform/backend/service_overlays.hpp) and are modal: while one is up, taps and keys go to it
// alone, and the newest dialog answers first. The frame loop never waits for an answer. Toasts
// stand at the bottom of the screen one after another, 2 s a short one and 3.5 s a long one.
// Headless, tests answer the dialogs with press().

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/dialog_plugin.hpp"

namespace platform {

/// A dialog as the plug-in shows it; a button without text is not there.
struct NativeDialog {
    std::string title;
    std::string message;
    std::string positive;
    std::string negative;
    std::string neutral;
    std::string icon;  // an icon of the plug-in's, by name; empty: none
    std::string tag;
    bool has(DialogButton button) const;
};

struct NativeToast {
    std::string message;
    double seconds = 0.0;  // how long it stands
    double shownFor = 0.0;
};

class LocalDialogPlugin final : public DialogPlugin,
                                public DialogPluginClass,
                                public std::enable_shared_from_this<LocalDialogPlugin> {
  public:
    static constexpr double kShortToastSeconds = 2.0;
    static constexpr double kLongToastSeconds = 3.5;
    /// The icons the plug-in has; any other name shows no icon.
    static constexpr const char* kIcons[] = {"test_dialog_icon"};

    std::shared_ptr<DialogPlugin> getInstance() override { return shared_from_this(); }

    void setObjectName(const std::string& name) override { objectName_ = name; }
    void dialogBoxWithThreeButtons(const std::string& title, const std::string& message,
                                   const std::string& positiveButtonText,
                                   const std::string& negativeButtonText,
                                   const std::string& neutralButtonText,
                                   const std::string& iconName, const std::string& tag) override;
    void dialogBoxWithTwoButtons(const std::string& title, const std::string& message,
                                 const std::string& positiveButtonText,
                                 const std::string& negativeButtonText, const std::string& iconName,
                                 const std::string& tag) override;
    void dialogBoxWithOneButton(const std::string& title, const std::string& message,
                                const std::string& positiveButtonText, const std::string& iconName,
                                const std::string& tag) override;
    void toastLong(const std::string& message) override;
    void toastShort(const std::string& message) override;
    void update(double unscaledTime) override;

    /// The dialog on top, if any.
    const NativeDialog* dialogShown() const;
    bool dialogUp() const override { return dialogShown() != nullptr; }
    /// The player presses `button` of the dialog on top; false when there is no such button.
    bool press(DialogButton button);
    /// The toast standing now, if any.
    const NativeToast* toastShown() const;
    const std::string& objectName() const { return objectName_; }

  private:
    void open(NativeDialog dialog);
    void toast(const std::string& message, double seconds);

    std::string objectName_;
    std::vector<NativeDialog> dialogs_;  // the newest last
    std::deque<NativeToast> toasts_;
    std::optional<double> lastUpdate_;
};

}  // namespace platform
