/*
 * Turns a course's JSON file into a CourseData, or throws at the first thing wrong with it. Tables
 * of fields pair each key with a member and, where it has one, a range; rows for lists and objects
 * hand their value to a reader function, which checks what it can see on its own. Rules that need
 * several fields at once wait for validate, which runs once the whole document is read: ranges and
 * counts first, then places against the track, tags, and the totals.
 */
#include "scenes/course_data.hpp"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>

#include <fmt/format.h>

#include "course/get_points.hpp"
#include "platform/data/json_fields.hpp"
#include "platform/data/json_file.hpp"

namespace game {

// Numbers are padded to two digits: 7 gives "course/course07.json", 123 gives
// "course/course123.json". Even the longest int, with its sign, needs 30 characters with the
// terminator, so the buffer holds it.
std::string courseFileName(int number) {
    char name[32];
    std::snprintf(name, sizeof name, "course/course%02d.json", number);
    return name;
}

namespace {

using nlohmann::json;
using platform::data::field;
using platform::data::FieldFault;
using platform::data::nested;
using platform::data::Range;
using platform::data::required;

constexpr Range kUnit{0.0, 1.0};
constexpr Range kTimeLimit{1.0, 3600.0};
constexpr Range kTarget{0.0, 100'000.0};
// Only a coarse bound, applied while x is read and the track may not be known yet; checkPlaces
// later holds most places to the course's own track.
constexpr Range kAlong{-1000.0, 6000.0};
constexpr Range kUp{-20.0, 50.0};
constexpr Range kLength{0.5, 100.0};
constexpr Range kForce{0.0, 10'000.0};
constexpr Range kSpeed{0.5, 30.0};
constexpr std::size_t kMaxSpots = 200;  // of one kind: a typo must not build a million objects
constexpr std::size_t kMaxZones = 8;

// The element goes into the exception, so that nlohmann's diagnostics, where they are built in,
// can add its JSON path to the message.
[[noreturn]] void fault(const json& j, const std::string& what) {
    throw json::other_error::create(501, what, &j);
}

// The limit itself is allowed: 200 spots pass, 201 do not. An empty list passes too, so a list
// that needs entries has its count checked elsewhere.
void requireList(const json& j, const char* what, std::size_t max = kMaxSpots) {
    if (!j.is_array())
        throw json::type_error::create(302, std::string(what) + " must be a list", &j);
    if (j.size() > max)
        fault(j, fmt::format("{} lists {} entries; at most {}", what, j.size(), max));
}

// Reads a bare number, such as a list's entry, which has no key and so no row in a field table;
// its range must be checked here, as no later checkRanges call looks inside the lists.
float numberIn(const json& j, Range range, const char* what) {
    float v = 0.0f;
    platform::data::detail::readValue(j, v);
    if (!range.holds(v))
        fault(j, fmt::format("{} {}", what, platform::data::detail::describe(range)));
    return v;
}

/// A spot is x, or [x, up].
void readSpots(const json& j, std::vector<CourseSpot>& out) {
    requireList(j, "a list of spots");
    for (const json& each : j) {
        // Both forms may be mixed in one list: 12.5 becomes {12.5, 0}, standing on the ground, and
        // [12.5, 2] becomes {12.5, 2}. An array of any other size is refused before its entries
        // are indexed.
        if (each.is_array()) {
            if (each.size() != 2) fault(each, "a spot is x or [x, up]");
            out.push_back({numberIn(each[0], kAlong, "x"), numberIn(each[1], kUp, "up")});
        } else {
            out.push_back({numberIn(each, kAlong, "x"), 0.0f});
        }
    }
}

void readPlaces(const json& j, std::vector<float>& out) {
    requireList(j, "a list of places along the track");
    for (const json& each : j) out.push_back(numberIn(each, kAlong, "x"));
}

// One table serves both the reading and the range check. A "length" left out keeps the 4 m that
// CourseTagged starts with.
const auto kTaggedFields =
    std::make_tuple(required("tag", &CourseTagged::tag), required("x", &CourseTagged::x, kAlong),
                    field("length", &CourseTagged::length, kLength));

// Props, drop zones and hazards share this reader, so it can't tell which tags are allowed;
// checkTags decides that per list.
void readTagged(const json& j, std::vector<CourseTagged>& out) {
    requireList(j, "a list of tagged places");
    for (const json& each : j) {
        CourseTagged t;
        platform::data::readFields(each, t, kTaggedFields, [](const CourseTagged& v) {
            platform::data::checkRanges(v, kTaggedFields);
        });
        out.push_back(t);
    }
}

const auto kPushFields = std::make_tuple(required("zone", &CoursePush::zone, kAlong),
                                         required("target", &CoursePush::target, kAlong),
                                         field("force", &CoursePush::force, kForce));

// Fills a local first and assigns it last: the optional gets a value only when the whole object
// has been read and its ranges hold.
void readPush(const json& j, std::optional<CoursePush>& out) {
    CoursePush push;
    platform::data::readFields(j, push, kPushFields, [](const CoursePush& p) {
        platform::data::checkRanges(p, kPushFields);
    });
    out = push;
}

const auto kLookFields = std::make_tuple(
    field("sky", &CourseLook::sky, kUnit), field("skyTop", &CourseLook::skyTop, kUnit),
    field("fog", &CourseLook::fog, kUnit), field("ground", &CourseLook::ground, kUnit),
    field("ramp", &CourseLook::ramp, kUnit), field("backdrop", &CourseLook::backdrop),
    field("backdropColor", &CourseLook::backdropColor, kUnit),
    field("cloudCover", &CourseLook::cloudCover, kUnit));

// Reads straight into the course's look, so the keys a file leaves out keep the defaults of
// CourseLook.
void readLook(const json& j, CourseLook& out) {
    platform::data::readFields(j, out, kLookFields, [](const CourseLook& l) {
        platform::data::checkRanges(l, kLookFields);
        // backdropNamed answers None for an unknown name as well, so the text itself has to tell
        // the two apart: "None" passes, while "none" or "Hill" is refused.
        if (backdropNamed(l.backdrop) == platform::Backdrop::None && l.backdrop != "None")
            throw FieldFault("backdrop",
                             "backdrop must be None, Hills, Mountains, Dunes, Forest, "
                             "Skyline or Harbour, not \"" +
                                 l.backdrop + "\"");
    });
}

// The object must hold the one key and nothing more, so a misspelt or extra key is reported
// instead of ignored.
void readCaptions(const json& j, std::vector<std::string>& out) {
    if (!j.is_object() || j.size() != 1 || !j.contains("captions"))
        fault(j, "the helicopter gives its four \"captions\" and nothing else");
    const json& captions = j.at("captions");
    requireList(captions, "captions", 4);
    // requireList has already refused more than four, so this catches fewer. buildHelicopter
    // indexes captions 0 to 3 without looking at the size, and relies on this count.
    if (captions.size() != 4) fault(captions, "the helicopter shows four captions");
    for (const json& c : captions) {
        std::string text;
        platform::data::detail::readValue(c, text);
        out.push_back(text);
    }
}

const auto kMarkFields = std::make_tuple(required("x", &CourseLineMark::x, kAlong),
                                         required("speed", &CourseLineMark::speed, kSpeed));

void readLine(const json& j, std::vector<CourseLineMark>& out) {
    requireList(j, "line");
    for (const json& each : j) {
        CourseLineMark m;
        platform::data::readFields(each, m, kMarkFields, [](const CourseLineMark& v) {
            platform::data::checkRanges(v, kMarkFields);
        });
        // Strictly forwards: after a mark at 40, another at 40 is refused as well as one at 39.
        // The fault is raised on the mark that breaks the order.
        if (!out.empty() && m.x <= out.back().x) fault(each, "line marks run forwards along x");
        out.push_back(m);
    }
}

// Fits readTrack, which returns its result, to the shape a nested row calls: a function that fills
// a reference.
void readTrackInto(const json& j, TrackDef& out) {
    out = readTrack(j);
}

const auto kMedalFields = std::make_tuple(required("gold", &MedalTimes::gold, kTimeLimit),
                                          required("silver", &MedalTimes::silver, kTimeLimit),
                                          required("bronze", &MedalTimes::bronze, kTimeLimit));

// Equal times are allowed: 60, 60, 90 passes, while 70, 60, 90 does not. The comparison of bronze
// with the time limit waits for validate, because the limit belongs to the course and is out of
// reach here.
void readMedals(const json& j, std::optional<MedalTimes>& out) {
    MedalTimes medals;
    platform::data::readFields(j, medals, kMedalFields, [](const MedalTimes& m) {
        platform::data::checkRanges(m, kMedalFields);
        if (!(m.gold <= m.silver && m.silver <= m.bronze))
            throw FieldFault("silver", "medal times must run gold <= silver <= bronze");
    });
    out = medals;
}

void readOptionalPlace(const json& j, std::optional<float>& out) {
    out = numberIn(j, kAlong, "secretCheckpoint");
}

// The last argument of a nested row says whether the key must be there. The course's number has no
// row: it comes from the caller of loadCourseData.
const auto kCourseFields = std::make_tuple(
    required("title", &CourseData::title),
    required("timeLimit", &CourseData::timeLimit, kTimeLimit),
    required("pointsTarget", &CourseData::pointsTarget, kTarget),
    nested("medals", &CourseData::medals, readMedals, false),
    nested("look", &CourseData::look, readLook, false),
    nested("track", &CourseData::track, readTrackInto, true),
    required("start", &CourseData::start, kAlong),
    nested("checkpoints", &CourseData::checkpoints, readPlaces, true),
    nested("secretCheckpoint", &CourseData::secretCheckpoint, readOptionalPlace, false),
    nested("zones", &CourseData::zones, readPlaces, true),
    nested("points", &CourseData::points, readSpots, false),
    nested("balls", &CourseData::balls, readSpots, false),
    nested("bottles", &CourseData::bottles, readSpots, false),
    nested("stones", &CourseData::stones, readSpots, false),
    nested("dropBoxes", &CourseData::dropBoxes, readSpots, false),
    nested("circleBoxes", &CourseData::circleBoxes, readSpots, false),
    nested("destroy", &CourseData::destroy, readSpots, false),
    nested("props", &CourseData::props, readTagged, false),
    nested("dropZones", &CourseData::dropZones, readTagged, false),
    nested("hazards", &CourseData::hazards, readTagged, false),
    nested("push", &CourseData::push, readPush, false),
    nested("slowMotion", &CourseData::slowMotion, readPlaces, false),
    nested("helicopter", &CourseData::helicopterCaptions, readCaptions, false),
    nested("line", &CourseData::line, readLine, false));

/// Where the course's ground runs: from its start to the end of the run-out.
bool onTrack(const TrackDef& track, float x) {
    // Both ends count as on the track. With a start at -10, a finish at 300 and a run-out of 40, x
    // may be anything from -10 to 340.
    return x >= track.startX && x <= trackFinishX(track) + track.runOut;
}

/// Whether x lies over a gap of the track (within `margin` metres of one).
bool overGap(const TrackDef& track, float x, float margin) {
    // Segments lie end to end, so `from` is where the current one begins. With a start at 0, 20 m
    // of ground and then a 5 m gap, the gap runs from 20 to 25, and a margin of 1 reports 19 to
    // 26.
    float from = track.startX;
    for (const TrackSegment& s : track.segments) {
        if (s.kind == TrackSegment::Kind::Gap && x >= from - margin &&
            x <= from + s.length + margin)
            return true;
        // Added for every kind of segment, gaps included, or the later ones would be measured from
        // the wrong place.
        from += s.length;
    }
    return false;
}

/// A place the bicycle comes back to must hold it: level ground, no gap, no hazard.
void checkSpawn(const CourseData& c, const char* key, float x) {
    // Compares the heights a metre behind and a metre ahead, exactly and with no tolerance, so
    // even a slight difference between them refuses the place. The gap test reaches the same metre
    // to either side.
    if (trackHeightAt(c.track, x - 1.0f) != trackHeightAt(c.track, x + 1.0f) ||
        overGap(c.track, x, 1.0f))
        throw FieldFault(key, fmt::format("the checkpoint at x = {} is not on level ground", x));
    // The hazard's reach is widened by a metre at both ends: one at x = 50 with length 4 refuses
    // checkpoints from 49 to 55.
    for (const CourseTagged& h : c.hazards)
        if (x >= h.x - 1.0f && x <= h.x + h.length + 1.0f)
            throw FieldFault(key, fmt::format("the checkpoint at x = {} stands in the \"{}\" "
                                              "hazard at x = {}",
                                              x, h.tag, h.x));
}

// Puts each place on the track before any height is sampled there: the level-ground tests for the
// boulder and the checkpoints come after the plain position checks.
void checkPlaces(const CourseData& c) {
    auto check = [&](const char* key, float x) {
        if (!onTrack(c.track, x))
            throw FieldFault(key,
                             fmt::format("{} at x = {} lies off the track (from {} to {})", key, x,
                                         c.track.startX, trackFinishX(c.track) + c.track.runOut));
    };
    check("start", c.start);
    for (float x : c.checkpoints) check("checkpoints", x);
    for (float x : c.zones) check("zones", x);
    for (float x : c.slowMotion) check("slowMotion", x);
    // Each list is paired with its JSON key, so a fault names the list the place was written in.
    // The pairs hold pointers into the course and copy nothing.
    const std::pair<const char*, const std::vector<CourseSpot>*> spots[] = {
        {"points", &c.points},  {"balls", &c.balls},         {"bottles", &c.bottles},
        {"stones", &c.stones},  {"dropBoxes", &c.dropBoxes}, {"circleBoxes", &c.circleBoxes},
        {"destroy", &c.destroy}};
    for (const auto& [key, list] : spots)
        for (const CourseSpot& s : *list) check(key, s.x);
    const std::pair<const char*, const std::vector<CourseTagged>*> tagged[] = {
        {"props", &c.props}, {"dropZones", &c.dropZones}, {"hazards", &c.hazards}};
    for (const auto& [key, list] : tagged)
        for (const CourseTagged& t : *list) check(key, t.x);
    if (c.push) {
        check("push", c.push->zone);
        check("push", c.push->target);
        // On a slope the boulder would roll off before anything pushes it.
        if (trackHeightAt(c.track, c.push->target - 1.0f) !=
            trackHeightAt(c.track, c.push->target + 1.0f))
            throw FieldFault("push", fmt::format("the boulder at x = {} is not on level ground",
                                                 c.push->target));
    }
    // The bicycle stands level where it starts and comes back, on solid ground.
    for (float x : c.checkpoints) checkSpawn(c, "checkpoints", x);
    // Unlike the line's marks, neighbours may be equal: 50, 50, 80 passes, and 80, 50 does not.
    if (!std::is_sorted(c.zones.begin(), c.zones.end()))
        throw FieldFault("zones", "zones run forwards along the track");
}

/// Every checkpoint volume stores a number that the course's reloads place the bicycle by: only
/// checkpoints 1 to 3 have a spawn pose. A fourth would store 4, and every reload after it
/// (the results' RESTART keeps it) would stand no bicycle at all.
void checkRestartsRideFrom(const CourseData& c) {
    if (c.secretCheckpoint)
        throw FieldFault("secretCheckpoint",
                         fmt::format("the checkpoint at x = {} would be checkpoint 4, which has no "
                                     "spawn pose: no reload after passing it could ride from it",
                                     *c.secretCheckpoint));
}

void checkTags(const CourseData& c) {
    for (const CourseTagged& p : c.props)
        if (GetPoints::propNumber(p.tag) < 0)
            throw FieldFault("props", "\"" + p.tag + "\" is none of the fourteen prop tags");
    // insert reports whether the tag was new, so one "dropitem1" and one "dropitem2" pass
    // together, and a second of either is refused.
    std::set<std::string> dropTags;
    for (const CourseTagged& d : c.dropZones) {
        if (d.tag != "dropitem1" && d.tag != "dropitem2")
            throw FieldFault("dropZones", "a drop zone is \"dropitem1\" or \"dropitem2\"");
        // Each kind of zone drops the bicycle's own crates at its own poses, placed by its zone.
        if (!dropTags.insert(d.tag).second)
            throw FieldFault("dropZones",
                             fmt::format("a course has one \"{}\" zone at most", d.tag));
    }
    // The comparison is exact: these two spellings pass, and another such as "Gameover" is
    // refused.
    for (const CourseTagged& h : c.hazards)
        if (h.tag != "gameover" && h.tag != "GameOver")
            throw FieldFault("hazards", "a hazard is \"gameover\" or \"GameOver\"");
}

}  // namespace

// 20 for each pickup and bottle, 10 for each ball: 12 pickups, 5 balls and 3 bottles give 240 + 50
// + 60 = 350.
int coursePointsAvailable(const CourseData& c) {
    return static_cast<int>(20 * c.points.size() + 10 * c.balls.size() + 20 * c.bottles.size());
}

// Stops at the first fault, so a file with several shows them one at a time. The cheap checks of
// ranges and counts come before those that walk the track.
void validate(const CourseData& c) {
    platform::data::checkRanges(c, kCourseFields);
    if (c.checkpoints.size() != 3)
        throw FieldFault("checkpoints", "checkpoints lists the 3 course checkpoints");
    if (c.zones.empty() || c.zones.size() > kMaxZones)
        throw FieldFault("zones", "zones lists 1 to 8 checkpoint zones");
    checkPlaces(c);
    checkRestartsRideFrom(c);
    checkTags(c);
    // A target equal to the total is allowed, though it then takes every pickup, ball and bottle:
    // with 350 available, 350 passes and 351 is refused.
    if (c.pointsTarget > coursePointsAvailable(c))
        throw FieldFault("pointsTarget",
                         fmt::format("the target of {} points is more than the course's pickups, "
                                     "balls and bottles give ({})",
                                     c.pointsTarget, coursePointsAvailable(c)));
    if (c.medals && c.medals->bronze > c.timeLimit)
        throw FieldFault("medals", "the bronze medal time must lie within the time limit");
}

CourseData loadCourseData(int number) {
    const std::string file = courseFileName(number);
    // validate runs as the check that readFields is given, inside readJsonFile's callback, so its
    // faults pass through readJsonFile like those of the reading itself.
    CourseData course = platform::readJsonFile(file, [&](const json& doc) {
        CourseData c;
        platform::data::readFields(doc, c, kCourseFields, [](const CourseData& d) { validate(d); });
        return c;
    });
    // Set only after the checks, so validate sees the default 0 here and can't rely on the number.
    course.number = number;
    return course;
}

// Names match exactly, capitals included. An unknown name gives None instead of an error, so a
// caller that must refuse it has to compare the text too, as readLook does.
platform::Backdrop backdropNamed(const std::string& name) {
    using platform::Backdrop;
    static constexpr std::array<std::pair<const char*, Backdrop>, 7> kNames{{
        {"None", Backdrop::None},
        {"Hills", Backdrop::Hills},
        {"Mountains", Backdrop::Mountains},
        {"Dunes", Backdrop::Dunes},
        {"Forest", Backdrop::Forest},
        {"Skyline", Backdrop::Skyline},
        {"Harbour", Backdrop::Harbour},
    }};
    for (const auto& [n, b] : kNames)
        if (name == n) return b;
    return Backdrop::None;
}

}  // namespace game
