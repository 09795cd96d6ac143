// A riding scene's HUD: the timer, the pause button and menu, the riding buttons, the objective
// dialog, the countdown digits, the loading panel, and the touch areas a phone reads.

#include "platform/audio/audio_source.hpp"
#include "platform/core/game_object.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/countdown_digit.hpp"
#include "scenes/level_parts.hpp"
#include "scenes/sound_bank.hpp"
#include "scenes/ui_builder.hpp"

namespace game::level_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

const glm::vec4 kPanelColor{0.05f, 0.07f, 0.12f, 0.85f};
// Fully transparent, so the Controls panel groups the riding buttons without being seen itself.
const glm::vec4 kClear{0.0f, 0.0f, 0.0f, 0.0f};

using Bike = Motorcycle_Controller;

/// A button operation of the bike, by name for the log.
struct BikeOp {
    // The name travels with the member pointer because the button events take both when a listener
    // is added.
    const char* name;
    void (Bike::*call)();
};
constexpr BikeOp kSpeed{"TheBikeSpeed", &Bike::TheBikeSpeed};
constexpr BikeOp kBrake{"TheBikeBrake", &Bike::TheBikeBrake};
constexpr BikeOp kReleaseSpeed{"ReleaseSpeed", &Bike::ReleaseSpeed};
constexpr BikeOp kLeft{"TheBikeLeft", &Bike::TheBikeLeft};
constexpr BikeOp kRight{"TheBikeRight", &Bike::TheBikeRight};
constexpr BikeOp kReleaseRotation{"ReleaseRotation", &Bike::ReleaseRotation};

/// GAS, BRAKE, < and >: held down, each works the bike being ridden until it comes up.
void buildRidingButtons(Scene& scene, GameObject& controls) {
    // One row per button: where it sits, what it shows, and the operations for finger down and
    // finger up.
    struct Riding {
        const char* name;
        glm::vec2 anchor, offset;
        const char* caption;
        BikeOp press, release;
    };
    // Anchors {0, 1} and {1, 1} are the lower corners and y grows downwards, so an offset of -110
    // lifts a button off the bottom edge. Buttons on one side are 180 apart (110 and 290) and 150
    // wide, which leaves a gap of 30. buildMobileButtons repeats these places.
    for (const Riding& r : {
             Riding{"Brake", {0, 1}, {110, -110}, "BRAKE", kBrake, kReleaseSpeed},
             Riding{"Throttle", {1, 1}, {-110, -110}, "GAS", kSpeed, kReleaseSpeed},
             Riding{"LeanBack", {0, 1}, {290, -110}, "<", kLeft, kReleaseRotation},
             Riding{"LeanForward", {1, 1}, {-290, -110}, ">", kRight, kReleaseRotation},
         }) {
        auto& b =
            ui::button(scene, &controls, r.name,
                       {.anchor = r.anchor, .offset = r.offset, .size = {150, 150}}, r.caption);
        // The bike ridden is the vehicle the manager activated from CarsList at start: the
        // controller's instance from then on.
        auto ridden = [] { return Bike::instance; };
        // Both listeners belong together: without the release the bike would not be told that the
        // button came up. GAS and BRAKE share ReleaseSpeed, and the two lean buttons share
        // ReleaseRotation.
        b.onPress.add<Bike>(ridden, r.press.name, r.press.call);
        b.onRelease.add<Bike>(ridden, r.release.name, r.release.call);
    }
}

// Built hidden (the final false) and with an empty text. The manager is given both the bar, to
// show it, and the label, to write the time into.
void buildTimeBar(Scene& scene, GameObject& canvas, FreeModeGameManager& manager) {
    GameObject& timebar = ui::panel(scene, &canvas, "TimeBar",
                                    {.anchor = {0.5f, 0.0f}, .offset = {0, 40}, .size = {220, 56}},
                                    kPanelColor, false);
    manager.timebar = timebar;
    manager.timeRemaning = ui::label(scene, &timebar, "TimeText", {.size = {220, 56}}, "", 34.0f);
}

// Unlike the time bar, the controls and the pause menu, this panel is built without the false that
// hides them. Its OK button calls the manager's objectiveok, and the manager holds the dialog
// itself through objectivedialoge.
void buildObjectiveDialog(Scene& scene, GameObject& canvas, const LevelData& level,
                          FreeModeGameManager& manager) {
    GameObject& objective =
        ui::panel(scene, &canvas, "ObjectiveDialog", {.size = {640, 320}}, kPanelColor);
    ui::label(scene, &objective, "ObjectiveTitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 50}, .size = {600, 60}}, level.title, 40.0f);
    ui::label(scene, &objective, "ObjectiveText", {.offset = {0, -10}, .size = {600, 80}},
              "Reach the finish before the time runs out.", 28.0f);
    ui::button(scene, &objective, "OK",
               {.anchor = {0.5f, 1.0f}, .offset = {0, -60}, .size = {180, 64}}, "OK")
        .onClick.add(Ref<FreeModeGameManager>(manager), "objectiveok",
                     &FreeModeGameManager::objectiveok);
    manager.objectivedialoge = objective;
}

/// The three, two, one of the countdown, hidden until their moment, each beeping as it shows.
void buildCountdown(Scene& scene, GameObject& canvas, FreeModeGameManager& manager) {
    auto digit = [&](const char* name, const char* text) -> GameObject& {
        GameObject& o = ui::label(scene, &canvas, name, {.offset = {0, -200}, .size = {300, 240}},
                                  text, 140.0f, false)
                            .gameObject();
        o.addComponent<platform::AudioSource>().channel = platform::AudioChannel::Effects;
        auto& d = o.addComponent<CountdownDigit>();
        d.fontSize = 140.0f;
        d.beep = soundBank().countdownBeep;
        return o;
    };
    manager.three = digit("Three", "3");
    manager.two = digit("Two", "2");
    manager.one = digit("One", "1");
}

void buildPauseMenu(Scene& scene, GameObject& canvas, FreeModeGameManager& manager) {
    // One reference to the manager serves the listeners of all three buttons.
    Ref<FreeModeGameManager> m(manager);
    GameObject& menu =
        ui::panel(scene, &canvas, "PauseMenu", {.size = {480, 420}}, kPanelColor, false);
    ui::label(scene, &menu, "PausedTitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 50}, .size = {400, 60}}, "PAUSED", 44.0f);
    // The buttons stand 80 apart (-50, 30, 110) and are 64 high, leaving 16 between them; a fourth
    // would go at 190 and need a taller panel, since half of 420 is 210.
    ui::button(scene, &menu, "Resume", {.offset = {0, -50}, .size = {280, 64}}, "RESUME")
        .onClick.add(m, "resumeFunction", &FreeModeGameManager::resumeFunction);
    ui::button(scene, &menu, "Restart", {.offset = {0, 30}, .size = {280, 64}}, "RESTART")
        .onClick.add(m, "restart", &FreeModeGameManager::restart);
    ui::button(scene, &menu, "Menu", {.offset = {0, 110}, .size = {280, 64}}, "MENU")
        .onClick.add(m, "Menu", &FreeModeGameManager::Menu);
    manager.pauseMenu = menu;
}

}  // namespace

// These areas hang under an object of their own, not under the Canvas, so hiding the Controls
// panel does not hide them.
void buildMobileButtons(Scene& scene) {
    GameObject& buttons = scene.createObject("mobile buttons");
    struct Area {
        const char* name;
        glm::vec2 anchor, offset;
    };
    // Places and size must match buildRidingButtons, or a touch would land beside the button the
    // player sees: brake lies over Brake, throttle over Throttle, left over LeanBack and right
    // over LeanForward.
    for (const Area& a :
         {Area{"brake", {0, 1}, {110, -110}}, Area{"throttle", {1, 1}, {-110, -110}},
          Area{"left", {0, 1}, {290, -110}}, Area{"right", {1, 1}, {-290, -110}}}) {
        auto& t = scene.createObject(a.name, &buttons).addComponent<platform::TouchElement>();
        t.rect = ui::rectOf({.anchor = a.anchor, .offset = a.offset, .size = {150, 150}});
    }
}

void buildHud(Scene& scene, const LevelData& level, FreeModeGameManager& manager) {
    GameObject& canvas = scene.createObject("Canvas");
    buildTimeBar(scene, canvas, manager);
    ui::button(scene, &canvas, "PauseButton",
               {.anchor = {1.0f, 0.0f}, .offset = {-60, 110}, .size = {80, 64}}, "II")
        .onClick.add(Ref<FreeModeGameManager>(manager), "pauseFunction",
                     &FreeModeGameManager::pauseFunction);
    // The riding buttons, hidden until the countdown is over. The start tone sounds the first
    // time they show (the end of the countdown, an OK pressed before it, or a start at a
    // checkpoint), and not again as a pause gives them back.
    GameObject& controls =
        ui::panel(scene, &canvas, "Controls", {.size = {1280, 720}}, kClear, false);
    auto& startTone = controls.addComponent<platform::AudioSource>();
    startTone.clip = soundBank().startTone;
    startTone.channel = platform::AudioChannel::Effects;
    startTone.playOnAwake = true;
    buildRidingButtons(scene, controls);
    manager.controls = controls;
    buildObjectiveDialog(scene, canvas, level, manager);
    buildCountdown(scene, canvas, manager);
    buildPauseMenu(scene, canvas, manager);
    auto loading = ui::loadingPanel(scene, &canvas, {0.02f, 0.02f, 0.04f, 1.0f});
    manager.Loading = loading.panel;
    manager.loadingbar = loading.bar;
}

}  // namespace game::level_parts
