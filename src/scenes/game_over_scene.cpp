#include "scenes/game_over_scene.hpp"

#include "menus/final_game_over.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/course_results.hpp"
#include "scenes/records_panels.hpp"
#include "scenes/results_figures.hpp"
#include "scenes/sound_bank.hpp"
#include "scenes/ui_builder.hpp"

// Object names a player (or an --input file) presses:
//   every result panel:   "RestartButton", "MenuButton"
//   "LevelCompletePanel": "NextButton" (hidden on level 15)
//   "CrashPanel", "TimeUpPanel": "RespawnButton" (back to the last checkpoint reached)
//   "RateDialog":         "RateNowButton", "RateLaterButton"
// Only one result panel is shown at a time, so the shared names always find the shown one.

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

const glm::vec4 kBackdrop{0.04f, 0.05f, 0.09f, 1.0f};
const glm::vec4 kPanel{0.05f, 0.07f, 0.12f, 0.92f};
const glm::vec4 kCompleteColor{0.10f, 0.35f, 0.15f, 0.95f};
const glm::vec4 kCrashColor{0.40f, 0.08f, 0.08f, 0.95f};

/// On the last level's results: the end of the game, said in so many words.
class LastLevelNote : public platform::Behaviour<LastLevelNote> {
  public:
    void update() override {
        auto* text = gameObject().getComponent<platform::Text>();
        const bool last = platform::engine().store().getInt(keys::kLevel) == keys::kLevelCount;
        if (text) text->text = last ? "That was the last level: you have ridden them all!" : "";
    }
};

/// A result panel with its title and its way-on buttons.
GameObject& resultPanel(Scene& scene, GameObject& canvas, const char* name, const char* title,
                        glm::vec4 color, FinalGameOver& screen, bool withNext) {
    using ui::Place;
    Ref<FinalGameOver> s(screen);
    GameObject& panel = ui::panel(scene, &canvas, name, {.size = {720, 460}}, color, false);
    ui::label(scene, &panel, std::string(name) + "Title",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 60}, .size = {680, 80}}, title, 56.0f);
    const float y = 170.0f;
    if (withNext) {
        auto& next = ui::button(scene, &panel, "NextButton",
                                {.offset = {220, y}, .size = {200, 70}}, "NEXT");
        next.onClick.add(s, "Next", &FinalGameOver::Next);
        screen.nextbtn = next.gameObject();
    } else {
        ui::button(scene, &panel, "RespawnButton", {.offset = {220, y}, .size = {200, 70}},
                   "CHECKPOINT")
            .onClick.add(s, "ReSpawnButton", &FinalGameOver::ReSpawnButton);
    }
    ui::button(scene, &panel, "RestartButton", {.offset = {0, y}, .size = {200, 70}}, "RESTART")
        .onClick.add(s, "Restart", &FinalGameOver::Restart);
    ui::button(scene, &panel, "MenuButton", {.offset = {-220, y}, .size = {200, 70}}, "MENU")
        .onClick.add(s, "mainMenu", &FinalGameOver::mainMenu);
    return panel;
}

/// The run's figures on the shown panel, each under its caption.
void buildFigures(Scene& scene, GameObject& canvas, FinalGameOver& screen) {
    const ResultFigures figures = buildResultFigures(scene, canvas);
    screen.timeTxt = *figures.time;
    screen.earningTxt = *figures.earning;
    screen.totalEarningTxt = *figures.total;
}

}  // namespace

void buildGameOverScene(Scene& scene) {
    // A course run has its own results screen; a store that never saw one reads 0 here.
    if (platform::engine().store().getInt(keys::kCourseRun) == 1) {
        buildCourseGameOverScene(scene);
        return;
    }
    addCommonObjects(scene);
    GameObject& canvas = scene.createObject("Canvas");
    ui::panel(scene, &canvas, "Backdrop", {.size = {1280, 720}}, kBackdrop);

    // The controller's object also carries the screen's audio source. It is made before the
    // panels so their buttons can bind to it; it wakes when the scene goes live, once every
    // field below is filled.
    GameObject& screenObject = scene.createObject("GameOverScreen");
    screenObject.addComponent<platform::AudioSource>().channel = platform::AudioChannel::Effects;
    auto& screen = screenObject.addComponent<FinalGameOver>();
    screen.levelCompleteClip = soundBank().levelComplete;
    screen.CrashClip = soundBank().tryAgain;

    screen.levelComplete = resultPanel(scene, canvas, "LevelCompletePanel", "LEVEL COMPLETE",
                                       kCompleteColor, screen, true);
    ui::label(scene, screen.levelComplete.get(), "LastLevelText",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 108}, .size = {680, 40}}, "", 26.0f)
        .gameObject()
        .addComponent<LastLevelNote>();
    screen.crash = resultPanel(scene, canvas, "CrashPanel", "CRASHED", kCrashColor, screen, false);
    screen.timeUp =
        resultPanel(scene, canvas, "TimeUpPanel", "TIME UP", kCrashColor, screen, false);

    buildFigures(scene, canvas, screen);
    addResultsRecords(scene, canvas);  // under the rate prompt and the loading panel

    Ref<FinalGameOver> s(screen);
    GameObject& dialog =
        ui::panel(scene, &canvas, "RateDialog", {.size = {560, 300}}, kPanel, false);
    ui::label(scene, &dialog, "RateText", {.offset = {0, -60}, .size = {520, 80}},
              "Enjoying the ride? Rate the game!", 32.0f);
    ui::button(scene, &dialog, "RateNowButton", {.offset = {-120, 70}, .size = {200, 70}},
               "RATE NOW")
        .onClick.add(s, "rateusnow", &FinalGameOver::rateusnow);
    ui::button(scene, &dialog, "RateLaterButton", {.offset = {120, 70}, .size = {200, 70}}, "LATER")
        .onClick.add(s, "rateuslater", &FinalGameOver::rateuslater);
    screen.dialog = dialog;

    auto [loading, loadingText, slider] = ui::loadingPanel(scene, &canvas, kBackdrop);
    (void)loadingText;
    screen.loading = loading;
    screen.loadingbar = slider;
}

}  // namespace game
