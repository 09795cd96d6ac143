#include "scenes/course_results.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/deployment_settings.hpp"
#include "progress/keys.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/course_records.hpp"
#include "scenes/results_figures.hpp"
#include "scenes/sound_bank.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

const glm::vec4 kBackdrop{0.04f, 0.05f, 0.09f, 1.0f};
const glm::vec4 kPanel{0.05f, 0.07f, 0.12f, 0.92f};
const glm::vec4 kCompleteColor{0.10f, 0.35f, 0.15f, 0.95f};
const glm::vec4 kCrashColor{0.40f, 0.08f, 0.08f, 0.95f};
const glm::vec4 kSkipColor{0.10f, 0.20f, 0.40f, 0.95f};

/// There is no course after the fifteenth: its way on is hidden.
class HiddenOnLastLevel : public platform::Behaviour<HiddenOnLastLevel> {
  public:
    void awake() override {
        if (platform::engine().store().getInt(keys::kLevel) >= keys::kLevelCount)
            gameObject().setActive(false);
    }
};

/// Showing the crash panel over the course opens the results screen there: its opening steps
/// (the payout among them) run once, for the run that just ended.
class OpensResults : public platform::Behaviour<OpensResults> {
  public:
    Ref<FinalGameOver1> screen;
    Ref<GameObject> numbers;  // the run's time and earnings, hidden over the course until now
    void onEnable() override {
        if (GameObject* n = numbers.get()) n->setActive(true);
        if (FinalGameOver1* s = screen.get(); s && !s->enabled()) s->setEnabled(true);
    }
};

GameObject& resultPanel(Scene& scene, GameObject& canvas, const char* name, const char* title,
                        glm::vec4 color, FinalGameOver1& screen, bool withNext) {
    Ref<FinalGameOver1> s(screen);
    GameObject& panel = ui::panel(scene, &canvas, name, {.size = {720, 460}}, color, false);
    ui::label(scene, &panel, std::string(name) + "Title",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 60}, .size = {680, 80}}, title, 56.0f);
    const float y = 170.0f;
    if (withNext) {
        auto& next = ui::button(scene, &panel, "NextButton",
                                {.offset = {220, y}, .size = {200, 70}}, "NEXT");
        next.onClick.add(s, "Next", &FinalGameOver1::Next);
        next.gameObject().addComponent<HiddenOnLastLevel>();
    }
    ui::button(scene, &panel, "RestartButton", {.offset = {0, y}, .size = {200, 70}}, "RESTART")
        .onClick.add(s, "Restart", &FinalGameOver1::Restart);
    ui::button(scene, &panel, "MenuButton", {.offset = {-220, y}, .size = {200, 70}}, "MENU")
        .onClick.add(s, "mainMenu", &FinalGameOver1::mainMenu);
    return panel;
}

/// The run's figures on the shown panel, each under its caption, as on the numbered levels'.
GameObject& buildRunNumbers(Scene& scene, GameObject& canvas, FinalGameOver1& screen) {
    GameObject& numbers = scene.createObject("RunNumbers", &canvas);
    const ResultFigures figures = buildResultFigures(scene, numbers);
    screen.timeTxt = *figures.time;
    screen.earningTxt = *figures.earning;
    screen.totalEarningTxt = *figures.total;
    return numbers;
}

void buildRateDialog(Scene& scene, GameObject& canvas, FinalGameOver1& screen) {
    Ref<FinalGameOver1> s(screen);
    GameObject& dialog =
        ui::panel(scene, &canvas, "RateDialog", {.size = {560, 300}}, kPanel, false);
    ui::label(scene, &dialog, "RateText", {.offset = {0, -60}, .size = {520, 80}},
              "Enjoying the ride? Rate the game!", 32.0f);
    // This screen has no accept operation of its own: the button does what the numbered levels'
    // screen does on accepting.
    Ref<GameObject> shown(dialog);
    ui::button(scene, &dialog, "RateNowButton", {.offset = {-120, 70}, .size = {200, 70}},
               "RATE NOW")
        .onClick.add("rateusnow", [shown] {
            platform::engine().app().openURL(deploymentSettings().storePage);
            platform::engine().store().setInt(keys::kRateUs, 1);
            shown->setActive(false);
        });
    ui::button(scene, &dialog, "RateLaterButton", {.offset = {120, 70}, .size = {200, 70}}, "LATER")
        .onClick.add(s, "rateuslater", &FinalGameOver1::rateuslater);
    screen.dialog = dialog;
}

void buildSkippedDialog(Scene& scene, GameObject& canvas, FinalGameOver1& screen) {
    Ref<FinalGameOver1> s(screen);
    GameObject& dialog =
        ui::panel(scene, &canvas, "LevelSkippedDialog", {.size = {640, 340}}, kSkipColor, false);
    ui::label(scene, &dialog, "SkippedTitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 50}, .size = {600, 60}}, "LEVEL SKIPPED",
              44.0f);
    screen.skippedLevelText = ui::label(scene, &dialog, "SkippedLevelText",
                                        {.offset = {0, -20}, .size = {600, 60}}, "", 30.0f);
    auto& next = ui::button(scene, &dialog, "NextButtonSkip",
                            {.offset = {130, 100}, .size = {220, 70}}, "NEXT COURSE");
    next.onClick.add(s, "Next", &FinalGameOver1::Next);
    screen.NextButtonSkip = next.gameObject();
    ui::button(scene, &dialog, "SkipMenuButton", {.offset = {-130, 100}, .size = {220, 70}}, "MENU")
        .onClick.add(s, "mainMenu", &FinalGameOver1::mainMenu);
    screen.levelSkippedDialog = dialog;
}

}  // namespace

FinalGameOver1& buildCourseResults(Scene& scene, GameObject& canvas, ResultsOpen open) {
    GameObject& screenObject = scene.createObject("CourseResults");
    screenObject.addComponent<platform::AudioSource>().channel = platform::AudioChannel::Effects;
    auto& screen = screenObject.addComponent<FinalGameOver1>();
    screen.levelCompleteClip = soundBank().levelComplete;
    screen.CrashClip = soundBank().tryAgain;
    // Closed, it still wakes with its scene (and so is the scene's instance), but its opening
    // steps wait until it is enabled.
    if (open == ResultsOpen::WithCrashPanel) screen.setEnabled(false);

    screen.levelComplete = resultPanel(scene, canvas, "LevelCompletePanel", "COURSE COMPLETE",
                                       kCompleteColor, screen, true);
    screen.crash = resultPanel(scene, canvas, "CrashPanel", "CRASHED", kCrashColor, screen, false);
    screen.timeUp =
        resultPanel(scene, canvas, "TimeUpPanel", "TIME UP", kCrashColor, screen, false);
    GameObject& numbers = buildRunNumbers(scene, canvas, screen);
    if (open == ResultsOpen::WithCrashPanel) {
        numbers.setActive(false);
        auto& opens = screen.crash->addComponent<OpensResults>();
        opens.screen = screen;
        opens.numbers = numbers;
    } else {
        // The run's time and medal, over the result panels and under the dialogs. Over the
        // course the screen shows a crash, which has no time to show.
        addCourseResultsRecords(scene, canvas);
    }
    buildRateDialog(scene, canvas, screen);
    buildSkippedDialog(scene, canvas, screen);
    auto loading = ui::loadingPanel(scene, &canvas, kBackdrop);
    screen.loading = loading.panel;
    return screen;
}

void buildCourseGameOverScene(Scene& scene) {
    addCommonObjects(scene);
    GameObject& canvas = scene.createObject("Canvas");
    ui::panel(scene, &canvas, "Backdrop", {.size = {1280, 720}}, kBackdrop);
    buildCourseResults(scene, canvas, ResultsOpen::AtOnce);
}

}  // namespace game
