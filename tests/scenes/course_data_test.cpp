// Course data files: all fifteen load and between them hold everything the course mode has to
// show; a bad file is refused with the file and the JSON path of the fault.

#include <set>

#include <gmock/gmock.h>

#include "scenes/course_data.hpp"
#include "scenes/data_folder_fixture.hpp"

namespace {

using nlohmann::json;

// Each test loads numbered courses through loadCourseData, which reads the fixture's private copy
// of the data folder. Two tests sweep courses 1 to 15: one checks each course by itself and
// against the one before, the other pools their contents and checks the sums. The last test
// damages course 5 in one way at a time and reads the exception's text. The fixture's patch starts
// from the game's own file on each call, so one case's damage does not reach the next.
class CourseDataTest : public data_testing::DataFolderTest {};

TEST_F(CourseDataTest, EveryCourseLoadsAndTargetsRiseWithTheLevel) {
    // Carries the target of the course before through the loop; at 0, course 1 has nothing to
    // beat.
    int lastTarget = 0;
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        const game::CourseData c = game::loadCourseData(n);
        EXPECT_EQ(c.number, n);
        EXPECT_GT(c.timeLimit, 0.0f);
        EXPECT_EQ(c.checkpoints.size(), 3u);
        // Neighbouring courses may share a target, so equal passes here; the check after the loop
        // asks that course 15 ends strictly above course 1.
        EXPECT_GE(c.pointsTarget, lastTarget) << "a later course never asks for fewer points";
        EXPECT_LE(c.pointsTarget, game::coursePointsAvailable(c));
        EXPECT_TRUE(c.medals) << "every course gives medal times";
        // A reload resets the points: from every checkpoint on, the target can still be made.
        for (float from : c.checkpoints) {
            // The thinning works on a copy, since c is needed whole for the next checkpoint and
            // for its target.
            game::CourseData rest = c;
            // Drops what the rider has already passed. The bound is inclusive: from a checkpoint
            // at x = 50, a spot at 50 is gone and one at 50.5 still counts.
            auto ahead = [from](std::vector<game::CourseSpot>& spots) {
                std::erase_if(spots, [from](const game::CourseSpot& s) { return s.x <= from; });
            };
            ahead(rest.points);
            ahead(rest.balls);
            ahead(rest.bottles);
            // What is left ahead is held against the full target of the course, not a share of it,
            // so pickups crowded before the last checkpoint fail here.
            EXPECT_GE(game::coursePointsAvailable(rest), c.pointsTarget) << "from x = " << from;
        }
        lastTarget = c.pointsTarget;
    }
    EXPECT_GT(lastTarget, game::loadCourseData(1).pointsTarget);
    // The number is padded to two digits, so course 7 is course07.
    EXPECT_EQ(game::courseFileName(7), "course/course07.json");
}

TEST_F(CourseDataTest, TheFifteenCoursesHoldEveryKindOfThing) {
    // Sets keep one of each tag, so their sizes count different kinds however often a course
    // repeats one.
    std::set<std::string> props, drops, hazards;
    bool helicopter = false, push = false, slow = false;
    std::size_t balls = 0, bottles = 0, stones = 0, boxes = 0, circles = 0, destroy = 0;
    for (int n = 1; n <= 15; ++n) {
        const game::CourseData c = game::loadCourseData(n);
        for (const auto& p : c.props) props.insert(p.tag);
        for (const auto& d : c.dropZones) drops.insert(d.tag);
        for (const auto& h : c.hazards) hazards.insert(h.tag);
        // The flags gather with |=, so one course having the thing is enough and later courses
        // without it do not clear it. A helicopter counts here when it has its four captions.
        helicopter |= c.helicopterCaptions.size() == 4;
        push |= c.push.has_value();
        slow |= !c.slowMotion.empty();
        balls += c.balls.size();
        bottles += c.bottles.size();
        stones += c.stones.size();
        boxes += c.dropBoxes.size();
        circles += c.circleBoxes.size();
        destroy += c.destroy.size();
    }
    EXPECT_EQ(props.size(), 14u) << "every prop tag is smashed somewhere";
    // ElementsAre wants exactly these tags in this order. A std::set of strings iterates sorted,
    // and capitals sort before small letters, which puts "GameOver" ahead of "gameover"; the two
    // are separate tags.
    EXPECT_THAT(drops, testing::ElementsAre("dropitem1", "dropitem2"));
    EXPECT_THAT(hazards, testing::ElementsAre("GameOver", "gameover"));
    EXPECT_TRUE(helicopter && push && slow);
    for (std::size_t count : {balls, bottles, stones, boxes, circles, destroy})
        EXPECT_GT(count, 0u);
}

TEST_F(CourseDataTest, BadFileIsRefusedNamingFileAndPath) {
    struct Case {
        const char* what;
        json patch;            // applied to the game's course 5
        const char* fragment;  // what the error must say
    };
    // Builds a patch of one operation. json::array keeps the outer list an array, as a JSON patch
    // must be, while the inner list of pairs becomes the operation's object. "replace" needs the
    // path to exist already, so cases for a key that may be absent spell out an "add" instead.
    auto replace = [](const char* path, json value) {
        return json::array({{{"op", "replace"}, {"path", path}, {"value", value}}});
    };
    // Each case makes one fault, so the fragment can be tied to it. Indices in the paths count
    // from 0: removing /checkpoints/2 takes the third checkpoint and leaves two. A path ending in
    // "-" appends, so the last case puts a mark at x = 0 after the marks already there.
    const Case cases[] = {
        {"a misspelt key", json::parse(R"([{"op": "add", "path": "/timelimit", "value": 9}])"),
         "unknown key 'timelimit'"},
        {"no time at all", replace("/timeLimit", 0), "/timeLimit"},
        {"two checkpoints", json::parse(R"([{"op": "remove", "path": "/checkpoints/2"}])"),
         "3 course checkpoints"},
        {"a checkpoint over the pit", replace("/checkpoints/2", 55.0), "checkpoint at x = 55"},
        {"a checkpoint on a ramp", replace("/checkpoints/1", 17.0), "not on level ground"},
        {"a checkpoint in a hazard", replace("/hazards/0/x", 8.5), "stands in the \"GameOver\""},
        {"a spot off the track", replace("/points/0", 900), "lies off the track"},
        {"a boulder on a slope",
         json::parse(R"([{"op": "add", "path": "/push", "value": {"zone": 30, "target": 50.5}}])"),
         "boulder at x = 50.5 is not on level ground"},
        {"zones out of order", replace("/zones/0", 100.0), "zones run forwards"},
        {"a checkpoint no reload rides from",
         json::parse(R"([{"op": "add", "path": "/secretCheckpoint", "value": -10}])"),
         "checkpoint 4, which has no spawn pose"},
        {"two drop zones of a kind",
         json::parse(
             R"([{"op": "add", "path": "/dropZones", "value": [{"tag": "dropitem2", "x": 20},
                 {"tag": "dropitem2", "x": 80}]}])"),
         "one \"dropitem2\" zone at most"},
        {"an unknown prop", replace("/props/0/tag", "barrier9"), "fourteen prop tags"},
        {"an unknown hazard", replace("/hazards/0/tag", "lava"), "\"gameover\" or \"GameOver\""},
        {"a target beyond the pickups", replace("/pointsTarget", 5000), "more than the course"},
        {"bronze beyond the time", replace("/medals/bronze", 90), "within the time limit"},
        {"gold slower than silver", replace("/medals/gold", 29), "gold <= silver <= bronze"},
        {"silver slower than bronze", replace("/medals/silver", 36), "gold <= silver <= bronze"},
        {"three captions",
         json::parse(
             R"([{"op": "add", "path": "/helicopter", "value": {"captions": ["a","b","c"]}}])"),
         "four captions"},
        {"a line running back",
         json::parse(R"([{"op": "add", "path": "/line/-", "value": {"x": 0, "speed": 5}}])"),
         "line marks run forwards"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // This stands outside the try on purpose of the check: a patch that does not fit the
        // course file throws out of the test instead of passing for a refusal by the loader.
        patch("course/course05.json", c.patch);
        try {
            game::loadCourseData(5);
            // Reached when the load did not throw. It records the failure without ending the test,
            // so the remaining cases still run.
            ADD_FAILURE() << "loaded";
        } catch (const std::exception& e) {
            EXPECT_THAT(e.what(), testing::HasSubstr("course05.json"));
            EXPECT_THAT(e.what(), testing::HasSubstr(c.fragment));
        }
    }
}

}  // namespace
