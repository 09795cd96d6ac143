#pragma once
// FinalGameOver1: the results screen of the course scene "Gameplay". The same first-frame steps
// as FinalGameOver (paid once per run), plus a skipped-level result; its buttons load "Gameplay"
// again or the main menu, without ads. The course's stunt-points triggers reach its crash panel
// through `instance`.

#include <string>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/scene_names.hpp"

namespace game {

class FinalGameOver1 : public platform::Behaviour<FinalGameOver1> {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    /// The controller of the results screen open now (set when its object is created).
    static platform::Ref<FinalGameOver1> instance;

    ObjectRef crash;
    ObjectRef timeUp;
    ObjectRef levelComplete;
    ObjectRef loading;
    ObjectRef earningTxt;
    ObjectRef totalEarningTxt;  // never written here
    ObjectRef timeTxt;
    ObjectRef dialog;
    platform::ClipRef levelCompleteClip;
    platform::ClipRef CrashClip;
    int totalEarning = 0;
    platform::Ref<platform::Text> skippedLevelText;
    ObjectRef levelSkippedDialog;
    ObjectRef NextButtonSkip;

    void awake() override;
    void start() override;

    void Next();
    void Restart();
    void mainMenu();
    void rateuslater();
    void playCrashSound();
    void playCompleteSound();

    /// The scene that rides the course again: "FileCourse" after (or in) a course from a file,
    /// "Gameplay" otherwise.
    static std::string courseScene();
    /// The course ridden is one from a file: it opens nothing and has no next course.
    bool fileRun() const { return courseScene() == scenes::kFileCourse; }

  private:
    platform::Sequence loadCourse();
    platform::Sequence loadAfterWait(std::string scene);
};

}  // namespace game
