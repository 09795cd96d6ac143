#pragma once
// LevelEditor: the editor scene's component. It shows the level being made side-on (its ground
// in its theme's colours, a mark for each obstacle, spawn pose, checkpoint gate and segment end),
// lets the mouse or a finger pick and drag them (an obstacle, a pose or a gate along the track, a
// segment's end to lengthen it or make it rise or fall, the sky to pan), and carries out the
// panel's buttons: add a segment or an obstacle, remove, the selected thing's properties up and
// down, undo, save, ride it, plan it. Each edit goes through LevelEditing, which refuses one that
// breaks the level with level check's own words, shown on the status line.
//
// The level is the file the store's "EditorFile" names (the last one edited), or a new one in the
// player's levels folder.

#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/level_editing.hpp"
#include "scenes/plan_job.hpp"

namespace game {

class LevelEditor : public platform::Behaviour<LevelEditor> {
  public:
    static constexpr int kPropertyRows = 4;
    /// Where the level is drawn, in canvas pixels: left, top, width, height.
    static constexpr glm::vec4 kView{20.0f, 120.0f, 1240.0f, 300.0f};

    // Scene content, filled by the builder.
    platform::Ref<platform::Image> view;
    platform::Ref<platform::Text> title, status, selection;
    std::vector<platform::Ref<platform::Text>> propertyLabels;  // kPropertyRows
    std::vector<platform::Ref<platform::GameObject>> propertyRows;

    void awake() override;
    void update() override;

    // Button operations.
    void undo();
    void save();
    void rideIt();
    void planIt();
    void newLevel();
    void backToMenu();
    void pan(float screens);
    void zoom(int steps);
    void addSegment(TrackSegment::Kind kind);
    void addObstacle(ObstacleDef::Kind kind);
    void addGate();
    void removeSelected();
    void nudge(int row, int steps);

    /// The level being made (for tests).
    const LevelEditing& editing() const { return *editing_; }

    /// Canvas point to a place on the track (x along, y up) and back, in the view as it is.
    glm::vec2 toWorld(glm::vec2 canvas) const;
    glm::vec2 toCanvas(glm::vec2 world) const;

  private:
    /// What a press in the view took hold of.
    struct Grab {
        LevelEditing::Selection what;
        bool handle = false;  // a segment's end
        bool sky = false;     // the view itself, to pan
        float offset = 0.0f;  // metres from the thing's x to where it was taken
        glm::vec2 from{0.0f};
        float viewFrom = 0.0f;
        bool joined = false;  // the drag has made its first edit
    };

    void open(const std::filesystem::path& file);
    void pointer();
    void press(glm::vec2 canvas);
    void drag(glm::vec2 canvas);
    Grab grabAt(glm::vec2 canvas) const;
    void edited(bool made);
    void refresh();
    void placeMarks();
    void showProperties();
    platform::Image& mark(std::size_t& used, const std::string& name, glm::vec2 worldMin,
                          glm::vec2 worldMax, glm::vec4 color);
    void keepPlanning();
    float centreX() const;

    std::shared_ptr<LevelEditing> editing_;  // shared: a component can be copied
    std::shared_ptr<PlanJob> plan_;
    std::vector<platform::Ref<platform::GameObject>> marks_;  // pooled over the view
    float viewFrom_ = -15.0f;  // the view's left edge, metres along the track
    float across_ = 80.0f;     // metres the view spans
    float bottom_ = -5.0f;     // metres up at the view's bottom edge
    bool dirty_ = true;
    bool grabbing_ = false;
    Grab grab_;
    std::string message_;
    bool messageIsFault_ = false;
};

}  // namespace game
