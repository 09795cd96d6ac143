#pragma once
// The way into the course mode from "Mainmenu".
//
//   CourseModeEntry  on the main menu's script object: the COURSES buttons (the main panel's and
//                    the play dialog's) go to the course selection behind the 4-s loading
//                    panel, as MISSION MODE goes to the level selection
//   CourseSelection  the course selection panel's screen: a button per course level, each with
//                    its time limit and points target, and the bicycle that the garage's vehicle
//                    number selects. Choosing one stores "Level", a valid "Vehicle" and
//                    "CheckPoint" = 0, and loads "Gameplay" behind the loading bar. Back returns
//                    to the main menu after 1 s.

#include <string>
#include <vector>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

class CourseModeEntry : public platform::Behaviour<CourseModeEntry> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr double kPanelSwitchSeconds = 4.0;

    platform::ClipRef click;
    ObjectRef Loading;
    ObjectRef MainMenupanel;
    ObjectRef GarageDialogue;
    ObjectRef MoreApPanel;
    ObjectRef mainmenuscript;
    ObjectRef CourseSelectionPanel;
    ObjectRef CourseSelectionScript;

    /// Button operation: to the course selection.
    void CourseModeBtn();

  private:
    platform::Sequence toCourseSelection();
};

class CourseSelection : public platform::Behaviour<CourseSelection> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr double kBackSeconds = 1.0;

    platform::ClipRef click;
    ObjectRef loading;
    platform::Ref<platform::Slider> loadingbar;  // 0 to 100
    ObjectRef mainMenuScript;
    ObjectRef mainMenuPanel;
    ObjectRef courseSelectionPanel;
    ObjectRef courseSelectionScript;
    /// Shows which bicycle the course is ridden on.
    platform::Ref<platform::Text> bicycleText;
    /// The bicycles' names: entry n-1 is ridden as vehicle n.
    std::vector<std::string> bicycleNames;

    void onEnable() override;

    // Button operations.
    void ChooseCourse(int level);
    void BackButton();

    /// The vehicle the course is ridden with: the stored one, or 1 when that is none of the
    /// bicycles.
    int vehicle() const;

  private:
    platform::Sequence backToMenu();
    void playClickSound();
};

}  // namespace game
