// Our own share sheet: a plain-text send in a chooser goes to the clipboard, the subject above
// the text, control characters shown as escapes, with a toast that says whether it worked;
// anything else is not ours to handle.

#include <gtest/gtest.h>

#include "platform/base/log.hpp"
#include "platform/services/local_share_sheet.hpp"
#include "platform/services/scripted_dialog_plugin.hpp"

namespace {

using platform::Intent;
using platform::LocalShareSheet;

// The send is wrapped in a chooser, so the sheet has to look inside the outer intent to find the
// action, subject and text.
Intent sendInChooser(const std::string& subject, const std::string& text) {
    Intent send;
    send.setAction(Intent::ACTION_SEND).setType("text/plain");
    send.putExtra(Intent::EXTRA_SUBJECT, subject).putExtra(Intent::EXTRA_TEXT, text);
    return Intent::createChooser(send, "Share Via");
}

TEST(LocalShareSheet, CopiesTheTextToTheClipboardAndSaysSoInAToast) {
    struct Case {
        const char* what;
        bool clipboardWorks;
        const char* toast;
        const char* copied;
    };
    for (const Case c : {Case{"clipboard", true, LocalShareSheet::kCopied, "Title\nlink"},
                         Case{"clipboard refuses", false, LocalShareSheet::kNotCopied, ""}}) {
        SCOPED_TRACE(c.what);
        auto toasts = std::make_shared<platform::ScriptedDialogPlugin>();
        LocalShareSheet sheet(toasts);
        std::string onClipboard;
        // The return value is how the sheet learns whether the copy worked, and it decides which
        // of the two toasts appears.
        sheet.setClipboard([&](const std::string& t) {
            if (c.clipboardWorks) onClipboard = t;
            return c.clipboardWorks;
        });
        sheet.startActivity(sendInChooser("Title", "link"));
        EXPECT_EQ(onClipboard, c.copied);
        // The sheet's own record follows the outcome: "Title\nlink" after a copy that worked, and
        // empty after one that was refused.
        EXPECT_EQ(sheet.clipboardText(), c.copied);
        // This must stop the test on a wrong count, since the next line indexes the first call.
        ASSERT_EQ(toasts->calls.size(), 1u);
        EXPECT_EQ(toasts->calls[0], (platform::ScriptedDialogPlugin::Call{"toastShort", c.toast}));
    }
}

// The subject and the text come from the settings file: the clipboard gets them as one line
// each, whatever control characters they hold (a terminal a player pastes into obeys escapes).
TEST(LocalShareSheet, TheClipboardGetsTheSubjectAndTextAsOneVisibleLineEach) {
    struct Case {
        const char* what;
        std::string subject, text, copied;
    };
    const Case cases[] = {
        {"no subject", "", "just the link", "just the link"},
        {"a terminal escape in the title", "Stunt\x1b]52;c;ZXZpbA==\x07 Trials", "link",
         "Stunt\\x1b]52;c;ZXZpbA==\\x07 Trials\nlink"},
        {"a line forged in the link", "Title", "https://a.example/\nrm -rf ~",
         "Title\nhttps://a.example/\\nrm -rf ~"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LocalShareSheet sheet(nullptr);
        sheet.startActivity(sendInChooser(c.subject, c.text));
        EXPECT_EQ(sheet.clipboardText(), c.copied);
        EXPECT_EQ(sheet.shares(), 1);
    }
}

TEST(LocalShareSheet, OtherIntentsAreNotHandled) {
    platform::log::LogCapture log;
    LocalShareSheet sheet(nullptr);
    Intent view;
    view.setAction("android.intent.action.VIEW");
    // The logged action is the inner one, VIEW, not that of the chooser around it, which shows
    // that the sheet unwraps before it decides.
    sheet.startActivity(Intent::createChooser(view, "Open"));
    EXPECT_EQ(sheet.shares(), 0);
    EXPECT_TRUE(log.contains("Share", "nothing here handles 'android.intent.action.VIEW'"));
}

}  // namespace
