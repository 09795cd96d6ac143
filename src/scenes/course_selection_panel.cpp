// The course selection in "Mainmenu": a button per course level on a grid, each with its time
// limit and points target and its best time with its medal, the bicycle the run is ridden on,
// and the way back; and the course mode's two ways in, the main panel's and the play dialog's
// COURSES buttons.
//
// Object names: "CourseModeButton" (main panel), "DialogCourseButton" (play dialog),
// "CourseSelectionPanel" with "Course1Button" ... "Course15Button" (each with its
// "Course<n>BestText") and "CourseBackButton".

#include <optional>
#include <string>

#include <fmt/format.h>

#include "course/course_selection.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/base/log.hpp"
#include "platform/core/game_object.hpp"
#include "progress/keys.hpp"
#include "records/record_labels.hpp"
#include "scenes/course_data.hpp"
#include "scenes/course_records.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/ui_builder.hpp"
#include "scenes/vehicle_data.hpp"

namespace game::menu_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

/// What a course button says of its course: "1:15  TARGET 60", or why the course cannot be
/// shown (its file is refused; the course scene says so in full when it is chosen); and its
/// medal times.
struct CourseButtonInfo {
    std::string line;
    std::optional<MedalThresholds> medals;
};

CourseButtonInfo courseInfo(int n) {
    try {
        const CourseData c = loadCourseData(n);
        const int s = static_cast<int>(c.timeLimit);
        return {fmt::format("{}:{:02}  TARGET {}", s / 60, s % 60, c.pointsTarget),
                courseMedalsOf(c)};
    } catch (const std::exception& e) {
        platform::log::error("Menu", "course {}: {}", n, e.what());
        return {"UNAVAILABLE", std::nullopt};
    }
}

void buildCourseButton(Scene& scene, GameObject& panel, int n) {
    constexpr int kColumns = 5;
    const int col = (n - 1) % kColumns, row = (n - 1) / kColumns;
    const std::string name = "Course" + std::to_string(n) + "Button";
    const CourseButtonInfo info = courseInfo(n);
    GameObject& object = scene.createObject(name, &panel);
    auto& button = object.addComponent<platform::Button>();
    button.rect = ui::rectOf({.offset = {static_cast<float>(col - 2) * 220.0f,
                                         static_cast<float>(row - 1) * 140.0f + 10.0f},
                              .size = {200, 120}});
    ui::label(scene, &object, name + "Label", {.offset = {0, -28}, .size = {200, 60}},
              std::to_string(n), 46.0f);
    ui::label(scene, &object, name + "Info", {.offset = {0, 14}, .size = {200, 30}}, info.line,
              20.0f);
    // Filled in each time the selection is shown: a run may have set a new best since.
    auto& best =
        ui::label(scene, &object, "Course" + std::to_string(n) + "BestText",
                  {.anchor = {0.5f, 1.0f}, .offset = {0, -16}, .size = {200, 28}}, "", 18.0f);
    auto& label = best.gameObject().addComponent<BestTimeLabel>();
    label.key = {RunKey::Kind::Course, n};
    label.medals = info.medals;
}

}  // namespace

CourseObjects buildCourseSelection(Scene& scene, MenuObjects& menu) {
    CourseObjects objects{};
    objects.panel = &ui::panel(scene, menu.canvas, "CourseSelectionPanel", {.size = {1280, 720}},
                               {0.04f, 0.05f, 0.09f, 0.92f}, false);
    auto& title = ui::label(scene, objects.panel, "CourseTitle",
                            {.anchor = {0.5f, 0.0f}, .offset = {0, 70}, .size = {800, 80}},
                            "SELECT COURSE", 52.0f);
    title.color = kAccent;
    objects.bicycle =
        &ui::label(scene, objects.panel, "BicycleText",
                   {.anchor = {0.5f, 0.0f}, .offset = {0, 130}, .size = {800, 44}}, "", 28.0f);
    for (int n = 1; n <= keys::kLevelCount; ++n) buildCourseButton(scene, *objects.panel, n);
    ui::button(scene, objects.panel, "CourseBackButton",
               {.anchor = {0.0f, 1.0f}, .offset = {120, -60}, .size = {200, 70}}, "BACK");
    objects.script = &scene.createObject("CourseSelectionScript");
    objects.script->addComponent<platform::AudioSource>().channel =
        platform::AudioChannel::Interface;
    objects.script->setActive(false);
    for (const VehicleDef& b : vehicleCatalogue().bicycles) objects.bicycleNames.push_back(b.name);
    return objects;
}

void wireCourseSelection(Scene& scene, const CourseObjects& objects, const MenuObjects& menu,
                         GameObject& mainMenuScript) {
    auto& selection = objects.script->addComponent<CourseSelection>();
    selection.click = clickClip();
    selection.loading = *menu.loading;
    selection.loadingbar = *menu.loadingBar;
    selection.mainMenuScript = mainMenuScript;
    selection.mainMenuPanel = *menu.mainPanel;
    selection.courseSelectionPanel = *objects.panel;
    selection.courseSelectionScript = *objects.script;
    selection.bicycleText = *objects.bicycle;
    selection.bicycleNames = objects.bicycleNames;
    Ref<CourseSelection> s(selection);
    for (int n = 1; n <= keys::kLevelCount; ++n)
        scene.findIncludingInactive("Course" + std::to_string(n) + "Button")
            ->getComponent<platform::Button>()
            ->onClick.add("ChooseCourse", [s, n] { s->ChooseCourse(n); });
    scene.findIncludingInactive("CourseBackButton")
        ->getComponent<platform::Button>()
        ->onClick.add(s, "BackButton", &CourseSelection::BackButton);

    auto& entry = mainMenuScript.addComponent<CourseModeEntry>();
    entry.click = clickClip();
    entry.Loading = *menu.loading;
    entry.MainMenupanel = *menu.mainPanel;
    entry.GarageDialogue = *menu.garageDialog;
    entry.MoreApPanel = *menu.moreApps;
    entry.mainmenuscript = mainMenuScript;
    entry.CourseSelectionPanel = *objects.panel;
    entry.CourseSelectionScript = *objects.script;
    for (const char* way : {"CourseModeButton", "DialogCourseButton"})
        scene.findIncludingInactive(way)->getComponent<platform::Button>()->onClick.add(
            Ref<CourseModeEntry>(entry), "CourseModeBtn", &CourseModeEntry::CourseModeBtn);
}

}  // namespace game::menu_parts
