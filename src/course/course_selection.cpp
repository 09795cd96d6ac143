/*
 * Moves the player between the main menu, the course selection and the course scene. Each button
 * shows a loading panel at once and starts a sequence that does the switch after a wait, or loads
 * the scene behind a bar. What the course needs to know travels through the progress store, not
 * through the scene load. vehicle() is the one place that turns the stored bicycle number into a
 * usable one.
 */
#include "course/course_selection.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/loading_bar.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"

namespace game {

using platform::engine;
using platform::Sequence;

void CourseModeEntry::CourseModeBtn() {
    platform::playOneShotOn(*this, click, platform::AudioChannel::Interface);
    Loading->setActive(true);
    startSequence(toCourseSelection());
}

Sequence CourseModeEntry::toCourseSelection() {
    co_await platform::wait(kPanelSwitchSeconds);
    Loading->setActive(false);
    MainMenupanel->setActive(false);
    GarageDialogue->setActive(false);
    MoreApPanel->setActive(false);
    CourseSelectionPanel->setActive(true);
    CourseSelectionScript->setActive(true);
    // Last: this hides the object this runs on (the step still finishes).
    mainmenuscript->setActive(false);
}

void CourseSelection::onEnable() {
    const int v = vehicle();
    // Writes back only a corrected number, so opening the panel with a valid vehicle causes no
    // store write. With three names and 5 stored, vehicle() gives 1, 1 is stored and the first
    // name is shown.
    if (engine().store().getInt(keys::kVehicle) != v) engine().store().setInt(keys::kVehicle, v);
    if (auto* text = bicycleText.get())
        text->text = "BICYCLE: " + bicycleNames[static_cast<std::size_t>(v - 1)];
}

int CourseSelection::vehicle() const {
    const int v = engine().store().getInt(keys::kVehicle);
    return v >= 1 && v <= static_cast<int>(bicycleNames.size()) ? v : 1;
}

void CourseSelection::playClickSound() {
    platform::playOneShotOn(*this, click, platform::AudioChannel::Interface);
}

void CourseSelection::ChooseCourse(int level) {
    playClickSound();
    // Rejected before anything is stored or the loading panel appears, so a wrong button number
    // leaves the selection usable.
    if (level < 1 || level > keys::kLevelCount) {
        platform::log::warn("Menu", "{} is not a course level", level);
        return;
    }
    const int v = vehicle();
    // The course reads all three as it opens: the level, the bicycle and its start.
    engine().store().transaction([&](platform::ProgressStore::Batch& b) {
        b.setInt(keys::kLevel, level);
        b.setInt(keys::kVehicle, v);
        // Clears the checkpoint of an earlier run; otherwise the bicycle would be placed there
        // instead of at the start.
        b.setInt(keys::kCheckPoint, 0);
    });
    platform::log::info("Menu", "course {} on bicycle {}", level, v);
    loading->setActive(true);
    startSequence(platform::loadSceneWithBar(scenes::kGameplay, loadingbar, loading));
}

void CourseSelection::BackButton() {
    playClickSound();
    loading->setActive(true);
    startSequence(backToMenu());
}

Sequence CourseSelection::backToMenu() {
    co_await platform::wait(kBackSeconds);
    // Showing the menu's script object counts one more opening of the main menu.
    mainMenuScript->setActive(true);
    mainMenuPanel->setActive(true);
    courseSelectionPanel->setActive(false);
    loading->setActive(false);
    courseSelectionScript->setActive(false);
}

}  // namespace game
