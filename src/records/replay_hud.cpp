/*
 * Builds the control bar over a replay and keeps its texts up to date. Building creates the
 * objects once and hands the HUD component references to the three texts that change. Buttons and
 * keys lead to the same member functions of the player, and both look up the current player at the
 * moment of use, so neither holds a pointer to it. Each update first carries out a pressed key and
 * then writes the status, the pause caption and the message.
 */
#include "records/replay_hud.hpp"

#include <fmt/format.h>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "progress/best_times.hpp"
#include "records/replay_player.hpp"

namespace game {

namespace {

const glm::vec4 kBar{0.02f, 0.03f, 0.06f, 0.82f};
const glm::vec4 kAccent{0.96f, 0.55f, 0.12f, 1.0f};

platform::Text& text(platform::Scene& scene, platform::GameObject& parent, std::string name,
                     platform::Rect rect, float size) {
    auto& t = scene.createObject(std::move(name), &parent).addComponent<platform::Text>();
    t.rect = rect;
    t.fontSize = size;
    return t;
}

/// A button calling `control` on the playback; returns its caption.
platform::Text& button(platform::Scene& scene, platform::GameObject& parent, const char* name,
                       float x, float width, const char* caption, void (ReplayPlayer::*control)()) {
    platform::GameObject& o = scene.createObject(name, &parent);
    auto& b = o.addComponent<platform::Button>();
    // x counts from the bar's left edge, and the button is centred on the bar's height: 44 in a
    // bar of 56 leaves 6 above and below.
    b.rect = {.anchor = {0.0f, 0.5f}, .pivot = {0.0f, 0.5f}, .offset = {x, 0}, .size = {width, 44}};
    // Only the member pointer is captured. The player is looked up at the click, and without one
    // the click does nothing.
    b.onClick.add(name, [control] {
        if (ReplayPlayer* p = ReplayPlayer::current()) (p->*control)();
    });
    auto& t = text(scene, o, std::string(name) + "Label", {.size = {width, 44}}, 24.0f);
    t.text = caption;
    return t;
}

}  // namespace

std::string ReplayHud::statusLine(const std::string& scene, double played, double length,
                                  double speed) {
    // Times below zero are shown as zero. The speed is printed in its shortest form, so 1.0 reads
    // "1x" and 0.5 reads "0.5x".
    auto clock = [](double s) { return formatTime(std::max(0, hundredthsOf(s))); };
    return fmt::format("REPLAY  {}  {} / {}  {}x", scene, clock(played), clock(length), speed);
}

void (ReplayPlayer::*ReplayHud::controlFor(const std::string& key))() {
    if (key == "space") return &ReplayPlayer::togglePause;
    if (key == "-" || key == "keypad -") return &ReplayPlayer::slower;
    if (key == "=" || key == "+" || key == "keypad +") return &ReplayPlayer::faster;
    if (key == "r") return &ReplayPlayer::restart;
    if (key == "escape") return &ReplayPlayer::leave;
    return nullptr;
}

void ReplayHud::update() {
    ReplayPlayer* p = ReplayPlayer::current();
    if (!p) return;
    // The raw key: the game's own input reads idle while a replay rides.
    if (const auto control = controlFor(platform::engine().input().rawKeyDown())) (p->*control)();
    if (auto* s = status.get())
        s->text = statusLine(p->replay().scene, p->playedSeconds(), p->lengthSeconds(), p->speed());
    // The caption names what a press will do, not the present state.
    if (auto* c = pauseCaption.get()) c->text = p->paused() ? "PLAY" : "PAUSE";
    if (auto* m = message.get()) {
        // A failure takes precedence over a plain ending. The last branch also clears the text, so
        // an old message does not stay after a restart.
        if (!p->failure().empty())
            m->text = "REPLAY STOPPED: " + p->failure();
        else
            m->text = p->ended() ? "END OF THE REPLAY" : "";
    }
}

void buildReplayHud(platform::Scene& scene) {
    // The scene may have no such button, or have it hidden already; both are fine here.
    if (platform::GameObject* pause = scene.findIncludingInactive("PauseButton"))
        pause->setActive(false);
    // Low in the middle, between the lean buttons, clear of the timer and the countdown.
    platform::GameObject& bar = scene.createObject("ReplayHud");
    auto& back = bar.addComponent<platform::Image>();
    back.rect = {
        .anchor = {0.5f, 1.0f}, .pivot = {0.5f, 1.0f}, .offset = {0, -64}, .size = {540, 56}};
    back.color = kBar;
    auto& hud = bar.addComponent<ReplayHud>();
    // This caption alone is kept, because it changes. The buttons leave gaps of 10 across the
    // width of 540: 10 to 120, 130 to 180, 190 to 240, 250 to 390 and 400 to 530.
    hud.pauseCaption =
        button(scene, bar, "ReplayPauseButton", 10, 110, "PAUSE", &ReplayPlayer::togglePause);
    button(scene, bar, "ReplaySlowerButton", 130, 50, "-", &ReplayPlayer::slower);
    button(scene, bar, "ReplayFasterButton", 190, 50, "+", &ReplayPlayer::faster);
    button(scene, bar, "ReplayRestartButton", 250, 140, "RESTART", &ReplayPlayer::restart);
    button(scene, bar, "ReplayExitButton", 400, 130, "EXIT", &ReplayPlayer::leave);
    auto& status =
        text(scene, bar, "ReplayStatusText",
             {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 1.0f}, .offset = {0, -4}, .size = {700, 36}},
             24.0f);
    status.color = kAccent;
    hud.status = status;
    // y grows downwards, and both texts hang above the bar by their lower edges: the status covers
    // 4 to 40 above it, and the message starts at 44, clear of it.
    hud.message = text(
        scene, bar, "ReplayMessageText",
        {.anchor = {0.5f, 0.0f}, .pivot = {0.5f, 1.0f}, .offset = {0, -44}, .size = {1000, 36}},
        26.0f);
}

}  // namespace game
