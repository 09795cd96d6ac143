// The course scene's HUD: the timer, the points against the target, the riding controls with
// pause and skip, the objective panel with its OK, the pause menu, the crash panel, the skip
// question, the points' pop-ups, the helicopter interlude's fades and captions, the loading
// panel, and the touch areas a phone reads.
//
// Object names a player (or an --input file) presses:
//   "OK" (the objective), "PauseButton", "SkipButton", the riding buttons "Throttle", "Brake",
//   "LeanBack", "LeanForward"; on the pause menu "Resume", "Restart" (from the checkpoint reached
//   last), "RestartCourse" (from the start), "Menu"; on the crash panel "CrashRespawnButton",
//   "CrashRestartButton", "CrashMenuButton"; on the skip question "SkipYesButton",
//   "SkipNoButton".

#include "course/course_skip_offer.hpp"
#include "course/get_points.hpp"
#include "platform/core/game_object.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/gameplay_parts.hpp"
#include "scenes/ui_builder.hpp"

namespace game::gameplay_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

const glm::vec4 kPanelColor{0.05f, 0.07f, 0.12f, 0.85f};
const glm::vec4 kCrashColor{0.40f, 0.08f, 0.08f, 0.92f};
// Alpha is zero too, so the full-screen panel that groups the riding controls draws nothing over
// the course.
const glm::vec4 kClear{0.0f};
const glm::vec4 kAccent{0.96f, 0.55f, 0.12f, 1.0f};

/// The points so far; the target beside it is the run manager's.
class PointsLabel : public platform::Behaviour<PointsLabel> {
  public:
    // Rewrites the label every frame from the current GetPoints. While there is no instance, the
    // text keeps what buildTopBar gave it, "POINTS 0 /". A score of 120 gives "POINTS 120 /", and
    // the target's own label completes the line.
    void update() override {
        auto* text = gameObject().getComponent<platform::Text>();
        GetPoints* points = GetPoints::instance.get();
        if (text && points) text->text = "POINTS " + std::to_string(points->score) + " /";
    }
};

using Bike = Motorcycle_Controller;

// Wires the four held controls through onPress and onRelease rather than onClick, since the bike
// must hear both ends of a hold. Brake and throttle share ReleaseSpeed and the two leans share
// ReleaseRotation, so a release does not tell the bike which button of the pair was let go.
void buildRidingButtons(Scene& scene, GameObject& controls) {
    struct Riding {
        const char* name;
        glm::vec2 anchor, offset;
        const char* caption;
        const char* press;
        void (Bike::*onPress)();
        void (Bike::*onRelease)();
    };
    for (const Riding& r : {
             // These anchors and offsets are repeated in buildMobileButtons, so move both together
             // or a phone's touch areas no longer lie on the drawn buttons. The y axis runs
             // downwards from the anchor, hence -110 to rise from the bottom edge. Centres at 110
             // and 290 with a width of 150 leave 30 between neighbours.
             Riding{"Brake",
                    {0, 1},
                    {110, -110},
                    "BRAKE",
                    "TheBikeBrake",
                    &Bike::TheBikeBrake,
                    &Bike::ReleaseSpeed},
             Riding{"Throttle",
                    {1, 1},
                    {-110, -110},
                    "GAS",
                    "TheBikeSpeed",
                    &Bike::TheBikeSpeed,
                    &Bike::ReleaseSpeed},
             Riding{"LeanBack",
                    {0, 1},
                    {290, -110},
                    "<",
                    "TheBikeLeft",
                    &Bike::TheBikeLeft,
                    &Bike::ReleaseRotation},
             Riding{"LeanForward",
                    {1, 1},
                    {-290, -110},
                    ">",
                    "TheBikeRight",
                    &Bike::TheBikeRight,
                    &Bike::ReleaseRotation},
         }) {
        auto& b =
            ui::button(scene, &controls, r.name,
                       {.anchor = r.anchor, .offset = r.offset, .size = {150, 150}}, r.caption);
        // The bicycle ridden is the one the manager activated at start.
        auto ridden = [] { return Bike::instance; };
        // The scene builds the HUD before the bicycles, so there is no controller to bind here
        // yet. Passing the lambda instead of an object leaves Bike::instance to be read when the
        // lambda is called.
        b.onPress.add<Bike>(ridden, r.press, r.onPress);
        b.onRelease.add<Bike>(ridden, "release", r.onRelease);
    }
}

// Hands the manager its time, score and target texts. The time and the target start blank and have
// no updating component here; only the score gets one.
void buildTopBar(Scene& scene, GameObject& canvas, HudCameraScript& manager) {
    GameObject& timebar =
        ui::panel(scene, &canvas, "TimeBar",
                  {.anchor = {0.5f, 0.0f}, .offset = {0, 40}, .size = {220, 56}}, kPanelColor);
    manager.timeRemaning =
        ui::label(scene, &timebar, "CourseTimeText", {.size = {220, 56}}, "", 34.0f);
    GameObject& points =
        ui::panel(scene, &canvas, "PointsBar",
                  {.anchor = {0.0f, 0.0f}, .offset = {190, 40}, .size = {320, 56}}, kPanelColor);
    // The two labels meet without overlapping: this one spans -150 to 70 from the bar's middle,
    // the target 70 to 150, inside a bar 320 wide. Widening either needs new offsets for both.
    auto& score = ui::label(scene, &points, "PointsText", {.offset = {-40, 0}, .size = {220, 56}},
                            "POINTS 0 /", 30.0f);
    score.gameObject().addComponent<PointsLabel>();
    // PointsLabel rewrites this same text each frame while a GetPoints exists, so other text put
    // through scoreshow does not last.
    manager.scoreshow = score;
    auto& target =
        ui::label(scene, &points, "TargetText", {.offset = {110, 0}, .size = {80, 56}}, "", 30.0f);
    target.color = kAccent;
    manager.totalpoints = target;
}

/// The riding controls, under a holder of their own: the run manager shows and hides the
/// controls (OK, the finish), the helicopter interlude the holder, so that OK during the
/// interlude does not bring the controls up over its captions.
GameObject& buildControls(Scene& scene, GameObject& canvas, HudCameraScript& manager,
                          CourseSkipOffer& skip, HudObjects& hud) {
    Ref<HudCameraScript> m(manager);
    GameObject& holder = scene.createObject("RidingControls", &canvas);
    hud.controlsHolder = &holder;
    // Starts hidden, while the holder above it stays active. The buttons show only when both are
    // active, which lets the manager and the interlude each switch their own object without
    // undoing the other's choice.
    GameObject& controls =
        ui::panel(scene, &holder, "Controls", {.size = {1280, 720}}, kClear, false);
    buildRidingButtons(scene, controls);
    ui::button(scene, &controls, "PauseButton",
               {.anchor = {1.0f, 0.0f}, .offset = {-60, 110}, .size = {80, 64}}, "II")
        .onClick.add(m, "PauseButton", &HudCameraScript::PauseButton);
    auto& skipButton =
        ui::button(scene, &controls, "SkipButton",
                   {.anchor = {1.0f, 0.0f}, .offset = {-170, 110}, .size = {110, 64}}, "SKIP");
    skipButton.onClick.add(Ref<CourseSkipOffer>(skip), "offerSkip", &CourseSkipOffer::offerSkip);
    // The offer keeps the button's object as well as receiving its click, so it can reach the
    // button without a search by name.
    skip.skipButton = skipButton.gameObject();
    manager.controlls = controls;
    return controls;
}

// Builds the objective panel hidden, with an empty title. The title is returned rather than given
// to the manager, because it depends on the level: it reaches the level builders through
// HudObjects.
platform::Text& buildObjective(Scene& scene, GameObject& canvas, HudCameraScript& manager) {
    GameObject& objective =
        ui::panel(scene, &canvas, "ObjectiveDialog", {.size = {700, 360}}, kPanelColor, false);
    auto& title =
        ui::label(scene, &objective, "ObjectiveTitle",
                  {.anchor = {0.5f, 0.0f}, .offset = {0, 50}, .size = {660, 60}}, "", 40.0f);
    title.color = kAccent;
    ui::label(scene, &objective, "ObjectiveText", {.offset = {0, -20}, .size = {660, 110}},
              "Collect stunt points, smash what stands in the way,\n"
              "and reach the end gate with the target in time.",
              26.0f);
    ui::button(scene, &objective, "OK",
               {.anchor = {0.5f, 1.0f}, .offset = {0, -60}, .size = {180, 64}}, "OK")
        .onClick.add(Ref<HudCameraScript>(manager), "ok", &HudCameraScript::ok);
    manager.objective = objective;
    return title;
}

// Builds the hidden pause menu from a table, one row for each button, so a new entry needs only a
// row and room on the panel.
void buildPauseMenu(Scene& scene, GameObject& canvas, HudCameraScript& manager) {
    Ref<HudCameraScript> m(manager);
    GameObject& menu =
        ui::panel(scene, &canvas, "PauseMenu", {.size = {480, 500}}, kPanelColor, false);
    ui::label(scene, &menu, "PausedTitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 50}, .size = {400, 60}}, "PAUSED", 44.0f);
    struct Entry {
        const char* name;
        const char* caption;
        const char* op;
        void (HudCameraScript::*call)();
    };
    // Rows are 80 apart and 64 high, so the four centres fall at -90, -10, 70 and 150, and the
    // last button ends at 182. The panel's lower edge is at 250; a fifth row at 230 would end at
    // 262, so the panel would have to grow.
    float y = -90.0f;
    for (const Entry& e :
         {Entry{"Resume", "RESUME", "resumeFunction", &HudCameraScript::resumeFunction},
          Entry{"Restart", "LAST CHECKPOINT", "restart", &HudCameraScript::restart},
          Entry{"RestartCourse", "RESTART", "RestartBTnFun", &HudCameraScript::RestartBTnFun},
          Entry{"Menu", "MENU", "Menu", &HudCameraScript::Menu}}) {
        ui::button(scene, &menu, e.name, {.offset = {0, y}, .size = {300, 64}}, e.caption)
            .onClick.add(m, e.op, e.call);
        y += 80.0f;
    }
    manager.pauseMenu = menu;
}

// Builds the hidden crash panel. Its restart and menu buttons call the same manager methods as the
// pause menu's, so a change to RestartBTnFun or Menu affects both. The checkpoint button differs:
// it calls ReSpawnButton, where the pause menu calls restart.
void buildCrashPanel(Scene& scene, GameObject& canvas, HudCameraScript& manager) {
    Ref<HudCameraScript> m(manager);
    GameObject& panel =
        ui::panel(scene, &canvas, "CourseCrashPanel", {.size = {720, 360}}, kCrashColor, false);
    ui::label(scene, &panel, "CourseCrashTitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 60}, .size = {680, 80}}, "WIPED OUT", 56.0f);
    ui::button(scene, &panel, "CrashRespawnButton", {.offset = {220, 100}, .size = {220, 70}},
               "CHECKPOINT")
        .onClick.add(m, "ReSpawnButton", &HudCameraScript::ReSpawnButton);
    ui::button(scene, &panel, "CrashRestartButton", {.offset = {0, 100}, .size = {200, 70}},
               "RESTART")
        .onClick.add(m, "RestartBTnFun", &HudCameraScript::RestartBTnFun);
    ui::button(scene, &panel, "CrashMenuButton", {.offset = {-220, 100}, .size = {200, 70}}, "MENU")
        .onClick.add(m, "Menu", &HudCameraScript::Menu);
    manager.gameoverpanel = panel;
}

// Both answers go to the skip offer, not to the run manager. The offer also gets the dialog, which
// starts hidden.
void buildSkipDialog(Scene& scene, GameObject& canvas, CourseSkipOffer& skip) {
    Ref<CourseSkipOffer> s(skip);
    GameObject& dialog =
        ui::panel(scene, &canvas, "SkipDialog", {.size = {600, 300}}, kPanelColor, false);
    ui::label(scene, &dialog, "SkipQuestion", {.offset = {0, -50}, .size = {560, 80}},
              "Skip this course? It pays nothing.", 32.0f);
    ui::button(scene, &dialog, "SkipYesButton", {.offset = {-130, 70}, .size = {220, 64}}, "SKIP")
        .onClick.add(s, "SkipLevel", &CourseSkipOffer::SkipLevel);
    ui::button(scene, &dialog, "SkipNoButton", {.offset = {130, 70}, .size = {220, 64}}, "RIDE ON")
        .onClick.add(s, "KeepRiding", &CourseSkipOffer::KeepRiding);
    skip.dialog = dialog;
}

// Makes the two points pop-ups, hidden. They share one place under the top bar, so if both are
// shown together they overlap.
void buildPopUps(Scene& scene, GameObject& canvas, HudObjects& hud) {
    auto popUp = [&](const char* name, const char* text) {
        auto& t = ui::label(scene, &canvas, name,
                            {.anchor = {0.5f, 0.0f}, .offset = {0, 110}, .size = {300, 60}}, text,
                            44.0f, false);
        t.color = {1.0f, 0.85f, 0.15f, 1.0f};
        return &t.gameObject();
    };
    // GetPoints receives both objects when the bicycles are fitted out, so the HUD has to be built
    // before buildBicycles runs.
    hud.ballPoints = popUp("BallPoints", "+10 BALL");
    hud.pickupPoints = popUp("PickupPoints", "+20");
}

// Makes two full-screen black sheets, one nearly opaque at 0.92 and one lighter at 0.45, then the
// captions. The captions come after the sheets so that they are drawn over them and stay readable
// in the dark.
void buildInterludeOverlays(Scene& scene, GameObject& canvas, HudObjects& hud) {
    hud.fadeIn =
        &ui::panel(scene, &canvas, "FadeIn", {.size = {1280, 720}}, {0, 0, 0, 0.92f}, false);
    hud.fadeOut =
        &ui::panel(scene, &canvas, "FadeOut", {.size = {1280, 720}}, {0, 0, 0, 0.45f}, false);
    for (int k = 1; k <= 4; ++k) {
        auto& caption = ui::label(scene, &canvas, "Caption" + std::to_string(k),
                                  {.anchor = {0.5f, 1.0f}, .offset = {0, -90}, .size = {1100, 70}},
                                  "", 36.0f, false);
        // The two lists run in parallel: the same index gives a caption's object, to show or hide,
        // and its text, to fill. Names count from 1 and indices from 0, so "Caption1" is at index
        // 0. All four share one strip at the bottom, so they are meant to be shown one at a time.
        hud.captions.push_back(&caption.gameObject());
        hud.captionTexts.push_back(&caption);
    }
}

}  // namespace

// Creates touch rectangles outside the canvas, with nothing to draw. On a 1280 by 720 screen
// "brake" is centred at 110, 610 and covers 35 to 185 across and 535 to 685 down, the same square
// as the Brake button.
void buildMobileButtons(Scene& scene) {
    GameObject& buttons = scene.createObject("mobile buttons");
    struct Area {
        const char* name;
        glm::vec2 anchor, offset;
    };
    for (const Area& a :
         {Area{"brake", {0, 1}, {110, -110}}, Area{"throttle", {1, 1}, {-110, -110}},
          Area{"left", {0, 1}, {290, -110}}, Area{"right", {1, 1}, {-290, -110}}}) {
        auto& t = scene.createObject(a.name, &buttons).addComponent<platform::TouchElement>();
        t.rect = ui::rectOf({.anchor = a.anchor, .offset = a.offset, .size = {150, 150}});
    }
}

// The order of the calls is the drawing order, later over earlier: the interlude's sheets cover
// the controls, the dialogs lie above the sheets, and the loading panel comes last to cover
// everything. Moving a call changes what hides what.
HudObjects buildHud(Scene& scene, HudCameraScript& manager) {
    HudObjects hud;
    // Added first because two builders need it: the controls for the skip button and the skip
    // dialog for its answers.
    auto& skip = manager.gameObject().addComponent<CourseSkipOffer>();
    GameObject& canvas = scene.createObject("Canvas");
    buildTopBar(scene, canvas, manager);
    buildPopUps(scene, canvas, hud);
    // The builder returns the inner panel and sets controlsHolder itself, so both levels of the
    // controls are filled by this one call.
    hud.controls = &buildControls(scene, canvas, manager, skip, hud);
    buildInterludeOverlays(scene, canvas, hud);
    hud.objectiveTitle = &buildObjective(scene, canvas, manager);
    buildPauseMenu(scene, canvas, manager);
    buildCrashPanel(scene, canvas, manager);
    buildSkipDialog(scene, canvas, skip);
    // The colour is fully opaque, so the course does not show through while loading. Only the
    // panel is passed to the manager.
    auto loading = ui::loadingPanel(scene, &canvas, {0.02f, 0.02f, 0.04f, 1.0f});
    manager.Loading = loading.panel;
    // The result is a copy of plain pointers to objects created in the scene, so it must not be
    // used after the scene's objects are gone.
    return hud;
}

}  // namespace game::gameplay_parts
