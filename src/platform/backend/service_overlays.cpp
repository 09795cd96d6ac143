#include "platform/backend/service_overlays.hpp"

#include <ctime>

#include <fmt/format.h>

#include "platform/services/outside_services.hpp"
#include "platform/ui/widgets.hpp"

namespace platform::backend {

namespace {

const glm::vec4 kShade{0.0f, 0.0f, 0.0f, 0.55f};
const glm::vec4 kDialogFill{0.96f, 0.96f, 0.97f, 1.0f};
const glm::vec4 kDialogInk{0.10f, 0.10f, 0.12f, 1.0f};
const glm::vec4 kDialogAccent{0.00f, 0.47f, 0.75f, 1.0f};
const glm::vec4 kToastFill{0.20f, 0.20f, 0.22f, 0.92f};
const glm::vec4 kScreenFill{0.07f, 0.09f, 0.15f, 0.98f};
const glm::vec4 kScreenAccent{0.35f, 0.80f, 0.45f, 1.0f};
constexpr glm::vec2 kDialogSize{760.0f, 330.0f};
// Three choices with their gaps take 3 x 190 + 4 x 16 = 634 units of the dialog's 760. A fourth
// would need 840, so check the sum before changing any of these.
constexpr float kChoiceWidth = 190.0f, kChoiceHeight = 64.0f, kChoiceGap = 16.0f;
constexpr float kToastWidth = 900.0f, kToastHeight = 64.0f, kToastBottom = 90.0f;

// The rectangle is x, y, width, height, and its edges count as inside. Neighbouring choices lie 16
// apart, so no point hits two of them.
bool inside(glm::vec4 r, glm::vec2 p) {
    return p.x >= r.x && p.y >= r.y && p.x <= r.x + r.z && p.y <= r.y + r.w;
}

gui::Command box(glm::vec4 r, glm::vec4 color) {
    return {.kind = gui::Command::Kind::Box, .rect = r, .text = {}, .color = color};
}

gui::Command label(glm::vec4 r, std::string text, float size, glm::vec4 color) {
    return {.kind = gui::Command::Kind::Label,
            .rect = r,
            .text = std::move(text),
            .color = color,
            .fontSize = size};
}

DialogLayout layoutDialog(const NativeDialog& d) {
    DialogLayout out;
    out.dialog = d;
    out.box = {(kReferenceCanvas.x - kDialogSize.x) * 0.5f,
               (kReferenceCanvas.y - kDialogSize.y) * 0.5f, kDialogSize.x, kDialogSize.y};
    // The platform's order: the neutral button on the left, negative then positive on the right.
    const std::pair<DialogButton, const std::string*> order[] = {
        {DialogButton::Neutral, &d.neutral},
        {DialogButton::Negative, &d.negative},
        {DialogButton::Positive, &d.positive}};
    float x = out.box.x + out.box.z - kChoiceGap;
    const float y = out.box.y + out.box.w - kChoiceHeight - kChoiceGap;
    // Placed from the right edge leftwards, so a choice with no text leaves no hole: the next one
    // takes its place. From the dialog's left edge, the first placed spans 554 to 744, the second
    // 348 to 538 and the third 142 to 332. Inserting at the front keeps the list in left-to-right
    // order.
    for (auto it = std::rbegin(order); it != std::rend(order); ++it) {
        if (it->second->empty()) continue;
        x -= kChoiceWidth;
        out.choices.insert(out.choices.begin(),
                           {it->first, {x, y, kChoiceWidth, kChoiceHeight}, *it->second});
        x -= kChoiceGap;
    }
    return out;
}

// Gives the day in the machine's local time zone, so one timestamp can show different dates on
// different machines. localtime_r fills our own struct rather than a shared static one.
std::string dateOf(std::int64_t unixSeconds) {
    const std::time_t t = static_cast<std::time_t>(unixSeconds);
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

std::vector<std::string> achievementLines(const LocalSocialService& social) {
    std::vector<std::string> lines;
    for (const AchievementState& a : social.achievements())
        lines.push_back(a.unlocked
                            ? fmt::format("{}  -  unlocked {}", a.entry.title, dateOf(a.unlockedAt))
                            : fmt::format("{}  -  {:.0f} %", a.entry.title, a.progress));
    return lines;
}

// Ranks follow the order of board.best, which is not sorted here, and only the first three get a
// line. The posted count comes from a separate field, so it can exceed the lines shown.
std::vector<std::string> leaderboardLines(const LocalSocialService& social) {
    std::vector<std::string> lines;
    for (const LeaderboardState& board : social.leaderboards()) {
        lines.push_back(fmt::format("{}  ({} posted)", board.entry.title, board.posts));
        int rank = 0;
        for (const ScorePost& p : board.best)
            if (++rank <= 3)
                lines.push_back(fmt::format("   {}.  {}   {}   {}", rank, social.playerName(),
                                            p.score, dateOf(p.postedAt)));
        if (board.best.empty()) lines.push_back("   no scores yet");
    }
    return lines;
}

}  // namespace

void ServiceOverlays::update(OutsideServices* services) {
    // Starting from an empty layout makes anything closed since the last call vanish, and a null
    // services pointer clears everything.
    layout_ = {};
    if (!services) return;
    // The cast yields null for any other kind of dialog plugin, and then no dialog or toast is
    // laid out.
    if (auto* dialogs = dynamic_cast<LocalDialogPlugin*>(services->dialogPluginClass().get())) {
        if (const NativeDialog* d = dialogs->dialogShown()) layout_.dialog = layoutDialog(*d);
        if (const NativeToast* t = dialogs->toastShown()) {
            layout_.toast = *t;
            layout_.toastBox = {(kReferenceCanvas.x - kToastWidth) * 0.5f,
                                kReferenceCanvas.y - kToastBottom - kToastHeight, kToastWidth,
                                kToastHeight};
        }
    }
    auto* social = dynamic_cast<LocalSocialService*>(&services->social());
    if (!social || social->screen() == SocialScreen::None) return;
    layout_.screen = social->screen();
    layout_.closeButton = {kReferenceCanvas.x - 96.0f, 24.0f, 72.0f, 72.0f};
    const bool achievements = layout_.screen == SocialScreen::Achievements;
    layout_.screenTitle = achievements ? "ACHIEVEMENTS" : "LEADERBOARDS";
    layout_.screenLines = achievements ? achievementLines(*social) : leaderboardLines(*social);
}

// Later commands cover earlier ones, so the order is the stacking: social screen, toast, then the
// dialog with its shade over both.
std::vector<gui::Command> ServiceOverlays::drawList() const {
    std::vector<gui::Command> out;
    const glm::vec4 all{0.0f, 0.0f, kReferenceCanvas.x, kReferenceCanvas.y};
    if (layout_.screen != SocialScreen::None) {
        out.push_back(box(all, kScreenFill));
        out.push_back(
            label({0, 40, kReferenceCanvas.x, 80}, layout_.screenTitle, 56.0f, kScreenAccent));
        float y = 150.0f;
        for (const std::string& line : layout_.screenLines) {
            out.push_back(label({160, y, 960, 40}, line, 26.0f, glm::vec4(1.0f)));
            y += 44.0f;
        }
        out.push_back({.kind = gui::Command::Kind::Button,
                       .rect = layout_.closeButton,
                       .text = "X",
                       .color = glm::vec4(1.0f),
                       .fontSize = 44.0f});
    }
    if (layout_.toast) {
        out.push_back(box(layout_.toastBox, kToastFill));
        out.push_back(label(layout_.toastBox, layout_.toast->message, 24.0f, glm::vec4(1.0f)));
    }
    if (!layout_.dialog) return out;
    const DialogLayout& d = *layout_.dialog;
    const glm::vec4 b = d.box;
    out.push_back(box(all, kShade));
    out.push_back(box(b, kDialogFill));
    // The icon takes 30 to 80 from the left edge, so the title moves to 100 and its width shrinks
    // from 700 to 630 to keep the right margin. The message sits below the icon and does not move.
    const float textLeft = d.dialog.icon.empty() ? b.x + 30.0f : b.x + 100.0f;
    if (!d.dialog.icon.empty()) {
        out.push_back(box({b.x + 30, b.y + 30, 50, 50}, kDialogAccent));
        out.push_back(label({b.x + 30, b.y + 30, 50, 50}, "i", 36.0f, glm::vec4(1.0f)));
    }
    out.push_back(label({textLeft, b.y + 28, b.x + b.z - textLeft - 30, 56}, d.dialog.title, 36.0f,
                        kDialogInk));
    out.push_back(label({b.x + 30, b.y + 100, b.z - 60, 100}, d.dialog.message, 26.0f, kDialogInk));
    for (const DialogLayout::Choice& c : d.choices) {
        out.push_back(box(c.box, kDialogAccent));
        out.push_back(label(c.box, c.text, 26.0f, glm::vec4(1.0f)));
    }
    return out;
}

// The position is ignored: a dialog or a social screen claims the pointer over the whole canvas,
// so presses do not reach what lies beneath. A toast claims nothing.
bool ServiceOverlays::takesPointer(glm::vec2) const {
    return layout_.dialog.has_value() || layout_.screen != SocialScreen::None;
}

bool ServiceOverlays::release(glm::vec2 p, OutsideServices* services) {
    if (!services) return false;
    // An open dialog is handled first and always returns from here, so a release outside its
    // choices cannot close the social screen behind it. The result of a hit is whatever press()
    // reports.
    if (layout_.dialog) {
        auto* dialogs = dynamic_cast<LocalDialogPlugin*>(services->dialogPluginClass().get());
        for (const DialogLayout::Choice& c : layout_.dialog->choices)
            if (inside(c.box, p) && dialogs) return dialogs->press(c.button);
        return false;
    }
    auto* social = dynamic_cast<LocalSocialService*>(&services->social());
    // Only the close button reacts. The layout keeps showing the screen until the next update()
    // sees it closed.
    if (layout_.screen != SocialScreen::None && social && inside(layout_.closeButton, p)) {
        social->closeScreen();
        return true;
    }
    return false;
}

}  // namespace platform::backend
