// The editor's edits: each one is checked as a level file is, so one that would break the level
// is refused with level check's words and changes nothing; what stands beyond a lengthened
// segment moves with it; a drag is one undo step; what a level must keep cannot be removed; and
// a saved level reads back as itself.

#include <gmock/gmock.h>

#include "scenes/level_editing.hpp"
#include "scenes/level_fingerprint.hpp"
#include "support/test_engine.hpp"

namespace {

using game::LevelEditing;
using Kind = LevelEditing::Selection::Kind;
using testing::HasSubstr;

// Edits are made on a fresh level held in memory, with no engine and no data folder. The calls
// share a selection: select, or adding a thing, sets it, and moveTo, nudge, properties and
// removeSelected act on it. An edit returns whether it was taken; after a refusal, fault holds the
// reason and the level stays as it was. The file in the temporary folder comes into play with
// save.
class Editing : public ::testing::Test {
  protected:
    // Declared before editing, because members are initialised in this order and editing's path is
    // built from dir.
    testing_support::TempDir dir;
    LevelEditing editing{LevelEditing::newLevel("Test Level"), dir.path() / "test.json"};
};

TEST_F(Editing, AnEditThatBreaksTheLevelIsRefusedWithLevelChecksWordsAndChangesNothing) {
    ASSERT_TRUE(editing.addObstacle(game::ObstacleDef::Kind::Crate, 10.0f));
    // The selected segment tells addSegment where the gap goes. The crate has to be selected again
    // afterwards for moveTo to act on it.
    editing.select({Kind::Segment, 0});
    ASSERT_TRUE(editing.addSegment(game::TrackSegment::Kind::Gap));  // from x 25 to 29
    editing.select({Kind::Obstacle, 0});
    // 27 lies inside the gap from 25 to 29; the move to 20 further down stops short of it and is
    // taken.
    EXPECT_FALSE(editing.moveTo(27.0f, false));
    EXPECT_THAT(editing.fault(), HasSubstr("(/obstacles/0) this crate stands in the gap"));
    EXPECT_EQ(editing.level().obstacles[0].x, 10.0f) << "the refused edit changed nothing";
    EXPECT_TRUE(editing.moveTo(20.0f, false));
    // An edit that succeeds also clears the fault of the one refused before it.
    EXPECT_EQ(editing.fault(), "");
    EXPECT_EQ(editing.level().obstacles[0].x, 20.0f);

    editing.select({Kind::Gate, 1});
    EXPECT_FALSE(editing.moveTo(500.0f, false)) << "past the finish";
    // The path counts gates from 0 and the words from 1, so gate 1 is "checkpoint 2".
    EXPECT_THAT(editing.fault(), HasSubstr("(/checkpoints/1) checkpoint 2 stands at x 500.0"));
    // With nothing selected, nudge works on the level's own properties, and number 0 is the time
    // limit.
    editing.select({Kind::None, 0});
    EXPECT_FALSE(editing.nudge(0, -100)) << "a time limit under a second";
    EXPECT_THAT(editing.fault(), HasSubstr("(/timeLimit)"));
}

TEST_F(Editing, WhatStandsBeyondALengthenedSegmentMovesWithIt) {
    ASSERT_TRUE(editing.addObstacle(game::ObstacleDef::Kind::Log, 10.0f));
    ASSERT_TRUE(editing.addObstacle(game::ObstacleDef::Kind::Log, 60.0f));
    ASSERT_TRUE(editing.setLength(0, 45.0f, false));  // the first flat, 40 m to 45 m
    const game::LevelData& l = editing.level();
    EXPECT_EQ(l.obstacles[0].x, 10.0f) << "on the lengthened segment: it stays";
    // The flat grew by 5 m, so the log goes from 60 to 65; the second spawn and the second gate
    // shift by the same 5 m.
    EXPECT_EQ(l.obstacles[1].x, 65.0f);
    EXPECT_EQ(l.spawnPoints[0].position.x, 0.0f);
    EXPECT_EQ(l.spawnPoints[1].position.x, 45.0f);
    EXPECT_EQ(l.checkpoints[1].x, 75.0f);
    editing.select({Kind::Segment, 1});  // the ramp after it
    ASSERT_TRUE(editing.removeSelected());
    // Taking out the ramp closes the track up by 10 m, so the log comes back from 65 to 55.
    EXPECT_EQ(editing.level().obstacles[1].x, 55.0f) << "and back with a removed segment";
    EXPECT_EQ(editing.level().track.segments.size(), 4u);
}

TEST_F(Editing, ADragIsOneUndoStep) {
    ASSERT_TRUE(editing.addObstacle(game::ObstacleDef::Kind::Log, 10.0f));
    // The second argument says whether the move continues a drag. False opens a new undo step, and
    // the two moves with true join it, so one undo goes from 14 straight back to 10.
    ASSERT_TRUE(editing.moveTo(12.0f, false));
    ASSERT_TRUE(editing.moveTo(13.0f, true));
    ASSERT_TRUE(editing.moveTo(14.0f, true));
    ASSERT_TRUE(editing.undo());
    EXPECT_EQ(editing.level().obstacles[0].x, 10.0f);
    ASSERT_TRUE(editing.undo());
    EXPECT_TRUE(editing.level().obstacles.empty()) << "and before it, the log's placing";
    // Two steps were recorded, the placing and the drag, so a third undo has nothing to take back
    // and says so.
    EXPECT_FALSE(editing.undo());
    EXPECT_FALSE(editing.canUndo());
}

TEST_F(Editing, WhatALevelMustKeepCannotBeRemoved) {
    editing.select({Kind::Spawn, 2});
    EXPECT_FALSE(editing.removeSelected());
    EXPECT_THAT(editing.fault(), HasSubstr("four spawn poses"));
    EXPECT_FALSE(editing.addGate(20.0f)) << "two gates already";
    EXPECT_THAT(editing.fault(), HasSubstr("at most two checkpoints"));
    editing.select({Kind::Gate, 0});
    ASSERT_TRUE(editing.removeSelected());
    EXPECT_EQ(editing.level().checkpoints.size(), 1u);
    // The same call as the one refused above: it was the number of gates that stood in the way,
    // not the place.
    ASSERT_TRUE(editing.addGate(20.0f));
    // The gate that was left lies further along, so the new one at 20 goes in before it as number
    // 0, and the selection follows the new gate.
    EXPECT_EQ(editing.selection(), (LevelEditing::Selection{Kind::Gate, 0})) << "in order";
    EXPECT_EQ(editing.level().checkpoints[0].x, 20.0f);
}

TEST_F(Editing, PropertiesStepTheSelectedThing) {
    editing.select({Kind::None, 0});
    // The arguments are the property's index and the number of steps, not an amount: three steps
    // on the ramp's rise below end at 1.3, not at 3 more.
    ASSERT_TRUE(editing.nudge(0, 5));
    EXPECT_EQ(editing.level().timeLimit, 65.0f);
    editing.select({Kind::Segment, 1});  // a ramp: its length and its rise
    ASSERT_EQ(editing.properties().size(), 2u);
    EXPECT_EQ(editing.properties()[1].name, "rise");
    ASSERT_TRUE(editing.nudge(1, 3));
    EXPECT_FLOAT_EQ(editing.level().track.segments[1].rise, 1.3f);
    ASSERT_TRUE(editing.addObstacle(game::ObstacleDef::Kind::Tyre, 10.0f));
    // No select is needed, as the tyre just added is the selected thing.
    ASSERT_TRUE(editing.nudge(2, 2));  // count
    EXPECT_EQ(editing.level().obstacles[0].count, 3);
}

TEST_F(Editing, ASavedLevelReadsBackAsItself) {
    ASSERT_TRUE(editing.addObstacle(game::ObstacleDef::Kind::Rock, 15.0f));
    ASSERT_TRUE(editing.save());
    EXPECT_FALSE(editing.unsaved());
    // Compares by fingerprint what the file gives back with the level in memory, so a field lost
    // or changed in writing shows up if the fingerprint covers it.
    EXPECT_EQ(game::levelFingerprint(game::loadLevelPath(editing.file())),
              game::levelFingerprint(editing.level()));
    // This has to follow the save: the path goes through test.json as if it were a folder, and
    // since that is now a plain file, nothing can be created beneath it.
    LevelEditing nowhere(editing.level(), editing.file() / "no" / "such.json");
    EXPECT_FALSE(nowhere.save()) << "a folder in the way of the file";
    EXPECT_THAT(nowhere.fault(), HasSubstr("cannot write"));
}

}  // namespace
