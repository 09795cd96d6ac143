#pragma once
// CourseAutopilot: rides a course level of "Gameplay" as a player would. It reads the objective
// and presses OK, waits while the helicopter interlude has the main camera, and rides the line
// of the level through the same riding buttons a player presses: the speed its CourseLine asks
// for at each point, the frame kept near the slope under the wheels (in the air, near the slope
// it will land on). What lies on the line (pickups, balls, bottles, props) it rides into. After
// a fall it takes the crash panel's way back to the last checkpoint.

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"

namespace game {

class CourseLine;
class Motorcycle_Controller;

class CourseAutopilot : public platform::Behaviour<CourseAutopilot> {
  public:
    float pitchDeadband = 0.05f;  // radians of pitch error left alone
    float pitchDamping = 0.25f;   // seconds of angular velocity counted into the error
    int readingFrames = 45;       // frames the objective is read before OK
    int crashPanelFrames = 60;    // frames the crash panel is looked at before going on

    void update() override;
    /// Says in the log how the ride went (points against the target, fallen or not).
    void onDestroy() override;

    /// Puts a course autopilot into the open scene when it is the course scene (once a scene).
    static void attachToOpenScene();

  private:
    void ride(Motorcycle_Controller& bike, const CourseLine* line);
    bool pressAfter(const char* panel, const char* button, int frames);

    int panelFrames_ = 0;
    int falls_ = 0;
    bool fallen_ = false;
    float lastTarget_ = 0.0f;      // the last slope seen ahead (radians), held over gaps
    int course_ = 0, target_ = 0;  // as the run manager shows them
};

}  // namespace game
