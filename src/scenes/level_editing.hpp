#pragma once
// The level editor's model: the level being made, what is selected in it, and the edits a maker
// makes (a segment longer or steeper, one more or one less, an obstacle placed or moved, a pose
// or a gate moved, the time limit), each one undoable. Every edit passes the checks a level
// file passes: the edited level is written as its file's text and read back as a file is read,
// so an edit that would break the level (a crate in a gap, a checkpoint past the finish) is
// refused with the same message `level check` gives, and the level stays as it was.
//
// An edit that lengthens or shortens the track moves what stands beyond it along with it, so
// that an obstacle stays on the stretch of track it was put on.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "scenes/level_data.hpp"

namespace game {

class LevelEditing {
  public:
    /// What is selected: a segment, an obstacle, a spawn pose, a checkpoint gate, or nothing
    /// (the level itself).
    struct Selection {
        enum class Kind { None, Segment, Obstacle, Spawn, Gate };
        Kind kind = Kind::None;
        int index = 0;
        bool operator==(const Selection&) const = default;
    };

    /// Edits `level`, whose file is (or will be) `file`. The level must read as a file does.
    LevelEditing(LevelData level, std::filesystem::path file);

    /// A new level: a lead-in, a rise and a run to the finish, the four spawn poses and two
    /// checkpoints along it, a minute to ride it.
    static LevelData newLevel(const std::string& title);

    const LevelData& level() const { return level_; }
    const std::filesystem::path& file() const { return file_; }
    /// Why the last edit was refused; empty after one that was made.
    const std::string& fault() const { return fault_; }
    const Selection& selection() const { return selection_; }
    void select(Selection s) { selection_ = s; }
    bool canUndo() const { return !undo_.empty(); }
    /// True once an edit has been made since the level was last saved.
    bool unsaved() const { return unsaved_; }

    /// Makes `edit` to a copy of the level and keeps it if the copy reads as a level file does;
    /// otherwise keeps the level as it was and notes why in fault(). `joinLast` makes it one
    /// undo step with the edit before it (the steps of one drag). Returns whether it was kept.
    bool apply(const std::function<void(LevelData&)>& edit, bool joinLast = false);
    /// Takes the last edit back; false when there is none.
    bool undo();

    // --- the edits --------------------------------------------------------------------------
    /// Moves the selected obstacle, pose or gate to x along the track.
    bool moveTo(float x, bool joinLast);
    /// Sets segment `i`'s length (its rise for a step or a drop), moving what stands beyond it.
    bool setLength(int i, float length, bool joinLast);
    /// Sets segment `i`'s rise (its height for a hill, bumps or stairs, minus its drop for a gap).
    bool setRise(int i, float rise, bool joinLast);
    /// A segment of `kind` after the selected one (at the end when none is), selected.
    bool addSegment(TrackSegment::Kind kind);
    /// An obstacle of `kind` on the ground at x, selected.
    bool addObstacle(ObstacleDef::Kind kind, float x);
    /// One more checkpoint gate (at most two) at x, selected.
    bool addGate(float x);
    /// Removes the selected segment, obstacle or gate (the four spawn poses stay).
    bool removeSelected();
    /// Changes the selected thing's property `which` (properties()) by `steps` of its step.
    bool nudge(std::size_t which, int steps);

    /// The selected thing's properties as the panel shows them: a name, the value, its step.
    struct Property {
        std::string name;
        float value = 0.0f;
        float step = 0.1f;
    };
    std::vector<Property> properties() const;

    /// Writes the level's file (whole, or not at all); false with fault() when it cannot.
    bool save();

  private:
    /// Moves everything placed by x from `from` on by `by` metres.
    static void shiftBeyond(LevelData& level, float from, float by);

    LevelData level_;
    std::filesystem::path file_;
    std::vector<LevelData> undo_;
    std::vector<Selection> undoSelection_;
    Selection selection_;
    std::string fault_;
    bool unsaved_ = false;
};

/// Where segment `i` of `track` starts along the track.
float segmentStart(const TrackDef& track, int i);

}  // namespace game
