#pragma once
// Our own share sheet, for the desktop: a text shared through a chooser (ACTION_SEND,
// "text/plain") is copied to the clipboard, the subject on the first line and the text below
// it, and a short toast says so. The desktop hands in its clipboard; without one (headless) the
// sheet keeps the text itself, where tests read it.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/dialog_plugin.hpp"
#include "platform/services/share_sheet.hpp"

namespace platform {

class LocalShareSheet final : public Activity {
  public:
    static constexpr const char* kCopied = "Copied to the clipboard: paste it wherever you share";
    static constexpr const char* kNotCopied = "Could not copy to the clipboard";
    /// Puts text on the clipboard; false when it could not.
    using Clipboard = std::function<bool(const std::string&)>;

    /// `toasts` shows the toast that says what happened (may be null).
    explicit LocalShareSheet(std::shared_ptr<DialogPlugin> toasts) : toasts_(std::move(toasts)) {}

    void startActivity(const Intent& intent) override;
    void setClipboard(Clipboard clipboard) { clipboard_ = std::move(clipboard); }

    /// What the last share put on the clipboard.
    const std::string& clipboardText() const { return copied_; }
    int shares() const { return shares_; }

  private:
    std::shared_ptr<DialogPlugin> toasts_;
    Clipboard clipboard_;
    std::string copied_;
    int shares_ = 0;
};

/// A share sheet for tests: it keeps every intent started.
class ScriptedShareSheet final : public Activity {
  public:
    void startActivity(const Intent& intent) override { started.push_back(intent); }
    std::vector<Intent> started;
};

}  // namespace platform
