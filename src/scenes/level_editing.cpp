/*
 * Holds one level while it is edited and lets a change through only if the result survives being
 * written as file text and read back. The named edits work out the new numbers and hand the change
 * to apply(), which tries it on a copy, stores the former level and selection for undo(), and
 * keeps what the reader returned. Edits that alter the track's length call shiftBeyond() within
 * the same change, so the track and what stands on it move as one undo step. When the reader
 * refuses a change, its message is left in fault_.
 */
#include "scenes/level_editing.hpp"

#include <algorithm>
#include <cmath>
#include <system_error>

#include "platform/base/errors.hpp"
#include "platform/base/files.hpp"
#include "scenes/level_writer.hpp"

namespace game {

namespace {

using Kind = TrackSegment::Kind;
using SelectionKind = LevelEditing::Selection::Kind;

// Each step is a whole copy of the level, so the history is bounded.
constexpr std::size_t kUndoSteps = 200;
constexpr float kShortest = 0.5f;  // the shortest segment a file may give

/// Edits land on the centimetre: a file a maker may read, not 12.000000476837158.
float centimetres(float v) {
    // 3.14159 becomes 314.159, then 314, then 3.14.
    return std::round(v * 100.0f) / 100.0f;
}

/// A segment of `kind` as the palette adds it.
TrackSegment segmentOf(Kind kind) {
    // addSegment() shifts what follows by this length, so it has to agree with the other fields:
    // three treads of 2.0 make the stairs' 6.0, and the last point's x of 4.0 is the length of the
    // points. Step and Drop set zero because they take up no track. Curve and Hill set none and
    // keep the default of TrackSegment.
    TrackSegment s{.kind = kind};
    switch (kind) {
        case Kind::Flat:
            s.length = 10.0f;
            break;
        case Kind::Ramp:
            s.length = 8.0f;
            s.rise = 1.0f;
            break;
        case Kind::Curve:
            s.rise = 2.0f;
            break;
        case Kind::Hill:
            s.height = 1.5f;
            break;
        case Kind::Bumps:
            s.length = 8.0f;
            s.count = 4;
            s.height = 0.4f;
            break;
        case Kind::Kicker:
            s.length = 4.0f;
            s.rise = 1.0f;
            break;
        case Kind::Step:
            s.length = 0.0f;
            s.rise = 0.3f;
            break;
        case Kind::Drop:
            s.length = 0.0f;
            s.rise = -1.0f;
            break;
        case Kind::Stairs:
            s.count = 3;
            s.height = 0.2f;
            s.tread = 2.0f;
            s.length = 6.0f;
            s.rise = 0.6f;
            break;
        case Kind::Gap:
            s.length = 4.0f;
            break;
        case Kind::Points:
            s.points = {{2.0f, 0.5f}, {4.0f, 0.0f}};
            s.length = 4.0f;
            break;
    }
    return s;
}

bool hasLength(Kind k) {
    return k != Kind::Step && k != Kind::Drop;
}
// Hill and Bumps count as having one, though what is edited for them is the height.
bool hasRise(Kind k) {
    return k != Kind::Flat && k != Kind::Points;
}

/// The value the rise property shows: what the file calls its height, rise or drop.
float riseOf(const TrackSegment& s) {
    // A drop is stored as a negative rise and shown as a positive number: -1.0 shows as 1.
    // setRise() turns it back, so the two switches have to agree.
    switch (s.kind) {
        case Kind::Hill:
        case Kind::Bumps:
        case Kind::Stairs:
            return s.height;
        case Kind::Drop:
            return -s.rise;
        default:
            return s.rise;
    }
}

// nudge() tells the length from the rest by its name, so no kind may return "length" here.
const char* riseName(Kind k) {
    switch (k) {
        case Kind::Hill:
        case Kind::Bumps:
        case Kind::Stairs:
            return "height";
        case Kind::Drop:
        case Kind::Gap:
            return "drop";
        default:
            return "rise";
    }
}

// Returns a reference into the pose for the caller to write through. An empty alongTrack is filled
// first, as dereferencing it would be undefined.
float& alongOf(Pose& p) {
    if (!p.alongTrack) p.alongTrack = p.position.x;  // moved, it stands on the track again
    return *p.alongTrack;
}

}  // namespace

// Adds up the lengths before segment i. Calling it with i + 1 gives the end of segment i, and an
// index at or past the count gives the end of the track. With lengths 40, 10 and 30 from x 0,
// segment 2 starts at 50.
float segmentStart(const TrackDef& track, int i) {
    float x = track.startX;
    for (int k = 0; k < i && k < static_cast<int>(track.segments.size()); ++k)
        x += track.segments[static_cast<std::size_t>(k)].length;
    return x;
}

LevelEditing::LevelEditing(LevelData level, std::filesystem::path file)
    : level_(std::move(level)), file_(std::move(file)) {}

// The gates share x 40 and 70 with the second and third spawn poses. Reading the text back gives
// the level in the form apply() keeps; a level the reader refuses throws out of here, as nothing
// catches it.
LevelData LevelEditing::newLevel(const std::string& title) {
    LevelData level;
    level.title = title;
    level.timeLimit = 60.0f;
    level.track.segments = {{.kind = Kind::Flat, .length = 40.0f},
                            {.kind = Kind::Ramp, .length = 10.0f, .rise = 1.0f},
                            {.kind = Kind::Flat, .length = 30.0f},
                            {.kind = Kind::Ramp, .length = 10.0f, .rise = -1.0f},
                            {.kind = Kind::Flat, .length = 40.0f}};
    for (float x : {0.0f, 40.0f, 70.0f, 100.0f}) level.spawnPoints.push_back({.alongTrack = x});
    for (float x : {40.0f, 70.0f}) level.gates.push_back({.alongTrack = x});
    return levelFromText(levelFileText(level), title);
}

bool LevelEditing::apply(const std::function<void(LevelData&)>& edit, bool joinLast) {
    LevelData copy = level_;
    edit(copy);
    try {
        // Reading comes before any change to the level or the history, so when it throws both are
        // as before. Only SceneDataError counts as a refusal; another exception passes on to the
        // caller.
        LevelData read = levelFromText(levelFileText(copy), file_.filename().string());
        // The first edit of a drag records the level from before it and the joined ones record
        // nothing, so one undo() takes back the whole drag. With an empty history even a joined
        // edit records, or it could not be undone.
        if (!joinLast || undo_.empty()) {
            undo_.push_back(level_);
            undoSelection_.push_back(selection_);
            // Both vectors lose their oldest entry together, because undo() pairs them by
            // position.
            if (undo_.size() > kUndoSteps) {
                undo_.erase(undo_.begin());
                undoSelection_.erase(undoSelection_.begin());
            }
        }
        level_ = std::move(read);
        fault_.clear();
        unsaved_ = true;
        return true;
    } catch (const platform::SceneDataError& e) {
        fault_ = e.what();
        return false;
    }
}

bool LevelEditing::undo() {
    if (undo_.empty()) return false;
    level_ = std::move(undo_.back());
    // The selection goes back with the level, since its index counts into that level's lists.
    selection_ = undoSelection_.back();
    undo_.pop_back();
    undoSelection_.pop_back();
    fault_.clear();
    unsaved_ = true;
    return true;
}

void LevelEditing::shiftBeyond(LevelData& level, float from, float by) {
    // The millimetre of slack takes in a thing standing right on the seam, despite rounding in the
    // summed lengths. With from 50 and by 5, an obstacle at 50 goes to 55 and one at 49.9 stays.
    const float at = from - 1e-3f;
    for (ObstacleDef& o : level.obstacles)
        if (o.x >= at) o.x = centimetres(o.x + by);
    for (std::vector<Pose>* poses : {&level.spawnPoints, &level.gates})
        for (Pose& p : *poses) {
            // A pose holds its place in one of two fields, and alongTrack goes first when it is
            // set.
            float& x = p.alongTrack ? *p.alongTrack : p.position.x;
            if (x >= at) x = centimetres(x + by);
        }
}

bool LevelEditing::moveTo(float x, bool joinLast) {
    const Selection s = selection_;
    const auto i = static_cast<std::size_t>(s.index);
    return apply(
        [&](LevelData& l) {
            if (s.kind == SelectionKind::Obstacle && i < l.obstacles.size())
                l.obstacles[i].x = centimetres(x);
            if (s.kind == SelectionKind::Spawn && i < l.spawnPoints.size())
                alongOf(l.spawnPoints[i]) = centimetres(x);
            if (s.kind == SelectionKind::Gate && i < l.gates.size())
                alongOf(l.gates[i]) = centimetres(x);
        },
        joinLast);
}

bool LevelEditing::setLength(int i, float length, bool joinLast) {
    if (i < 0 || i >= static_cast<int>(level_.track.segments.size())) return false;
    const TrackSegment& old = level_.track.segments[static_cast<std::size_t>(i)];
    if (!hasLength(old.kind)) {
        fault_ =
            std::string("a ") + segmentKindName(old.kind) + " is a sheer face: it has no length";
        return false;
    }
    const float end = segmentStart(level_.track, i) + old.length;
    const float to = centimetres(std::max(kShortest, length));
    return apply(
        [&](LevelData& l) {
            TrackSegment& s = l.track.segments[static_cast<std::size_t>(i)];
            // The old length is needed for the shift and for scaling the points, so it is
            // overwritten only after both. Going from 4 to 6, points at x 2 and 4 move to 3 and 6,
            // and what stands beyond shifts by 2.
            const float by = to - s.length;
            if (s.kind == Kind::Stairs) s.tread = centimetres(to / static_cast<float>(s.count));
            if (s.kind == Kind::Points)
                for (glm::vec2& p : s.points) p.x = centimetres(p.x * to / s.length);
            s.length = to;
            shiftBeyond(l, end, by);
        },
        joinLast);
}

bool LevelEditing::setRise(int i, float rise, bool joinLast) {
    if (i < 0 || i >= static_cast<int>(level_.track.segments.size())) return false;
    const Kind kind = level_.track.segments[static_cast<std::size_t>(i)].kind;
    if (!hasRise(kind)) {
        fault_ = std::string("a ") + segmentKindName(kind) + " has no rise";
        return false;
    }
    const float v = centimetres(rise);
    return apply(
        [&](LevelData& l) {
            TrackSegment& s = l.track.segments[static_cast<std::size_t>(i)];
            switch (s.kind) {
                case Kind::Hill:
                case Kind::Bumps:
                    s.height = v;
                    break;
                case Kind::Stairs:
                    s.height = v;
                    // The property is the height of one step: 0.2 on 3 steps makes a rise of 0.6.
                    s.rise = v * static_cast<float>(s.count);
                    break;
                case Kind::Drop:
                    s.rise = -v;
                    break;
                default:
                    s.rise = v;
                    break;
            }
        },
        joinLast);
}

bool LevelEditing::addSegment(Kind kind) {
    const int count = static_cast<int>(level_.track.segments.size());
    // What stands at the seam moves past the new segment: with 10 metres put in at x 40, an
    // obstacle at 40 goes to 50.
    const int at = selection_.kind == SelectionKind::Segment ? selection_.index + 1 : count;
    const TrackSegment added = segmentOf(kind);
    const float from = segmentStart(level_.track, at);
    if (!apply([&](LevelData& l) {
            l.track.segments.insert(l.track.segments.begin() + at, added);
            shiftBeyond(l, from, added.length);
        }))
        return false;
    // Set after apply(), so that the undo step holds the selection from before.
    selection_ = {SelectionKind::Segment, at};
    return true;
}

bool LevelEditing::addObstacle(ObstacleDef::Kind kind, float x) {
    ObstacleDef o = defaultObstacle(kind);
    o.x = centimetres(x);
    // What stands beside the track goes behind it, clear of the camera's side.
    if (kind == ObstacleDef::Kind::Tree) o.z = 6.0f;
    if (kind == ObstacleDef::Kind::Building || kind == ObstacleDef::Kind::Tower) o.z = 10.0f;
    if (!apply([&](LevelData& l) { l.obstacles.push_back(o); })) return false;
    selection_ = {SelectionKind::Obstacle, static_cast<int>(level_.obstacles.size()) - 1};
    return true;
}

bool LevelEditing::addGate(float x) {
    if (level_.gates.size() >= 2) {
        fault_ = "a level has at most two checkpoints";
        return false;
    }
    const Pose gate{.alongTrack = centimetres(x)};
    // The new gate goes in after those whose checkpoint stands before x, which keeps the gates in
    // order along the track. With one at 40, a gate at 70 gets index 1 and a gate at 30 gets index
    // 0.
    int at = 0;
    for (const glm::vec3& c : level_.checkpoints)
        if (c.x < x) ++at;
    if (!apply([&](LevelData& l) { l.gates.insert(l.gates.begin() + at, gate); })) return false;
    selection_ = {SelectionKind::Gate, at};
    return true;
}

bool LevelEditing::removeSelected() {
    const Selection s = selection_;
    const auto i = static_cast<std::size_t>(s.index);
    if (s.kind == SelectionKind::Spawn) {
        fault_ = "a level keeps its four spawn poses: move them instead";
        return false;
    }
    if (s.kind == SelectionKind::Segment && level_.track.segments.size() <= 1) {
        fault_ = "a level keeps one segment at least";
        return false;
    }
    const bool removed = apply([&](LevelData& l) {
        if (s.kind == SelectionKind::Obstacle && i < l.obstacles.size())
            l.obstacles.erase(l.obstacles.begin() + s.index);
        if (s.kind == SelectionKind::Gate && i < l.gates.size())
            l.gates.erase(l.gates.begin() + s.index);
        if (s.kind == SelectionKind::Segment && i < l.track.segments.size()) {
            const float length = l.track.segments[i].length;
            // Measured before the erase, while the segment still counts in the sum. What stood on
            // the removed segment keeps its x; only what stands from its end on closes up.
            const float end = segmentStart(l.track, s.index) + length;
            l.track.segments.erase(l.track.segments.begin() + s.index);
            shiftBeyond(l, end, -length);
        }
    });
    // The old index could now mean a neighbour or lie past the end.
    if (removed) selection_ = {};
    return removed;
}

// The order matters, as nudge() picks by position in this list. The at() calls throw
// std::out_of_range if the selected index is past the end.
std::vector<LevelEditing::Property> LevelEditing::properties() const {
    const auto i = static_cast<std::size_t>(selection_.index);
    switch (selection_.kind) {
        case SelectionKind::None:
            return {{"time limit", level_.timeLimit, 1.0f}};
        case SelectionKind::Segment: {
            const TrackSegment& s = level_.track.segments.at(i);
            std::vector<Property> out;
            if (hasLength(s.kind)) out.push_back({"length", s.length, 0.5f});
            if (hasRise(s.kind)) out.push_back({riseName(s.kind), riseOf(s), 0.1f});
            return out;
        }
        case SelectionKind::Obstacle: {
            const ObstacleDef& o = level_.obstacles.at(i);
            return {{"x", o.x, 0.5f},
                    {"across", o.z, 0.5f},
                    {"count", static_cast<float>(o.count), 1.0f},
                    {"stack", static_cast<float>(o.stack), 1.0f}};
        }
        case SelectionKind::Spawn:
            return {{"x", level_.spawnPoints.at(i).position.x, 0.5f}};
        case SelectionKind::Gate:
            return {{"x", level_.checkpoints.at(i).x, 0.5f}};
    }
    return {};
}

bool LevelEditing::nudge(std::size_t which, int steps) {
    const std::vector<Property> props = properties();
    if (which >= props.size()) return false;
    const Property& p = props[which];
    const float v = p.value + p.step * static_cast<float>(steps);
    const int index = selection_.index;
    const auto i = static_cast<std::size_t>(index);
    switch (selection_.kind) {
        case SelectionKind::None:
            return apply([&](LevelData& l) { l.timeLimit = v; });
        case SelectionKind::Segment:
            // Told apart by name, because a step or a drop has no length and its rise comes first.
            return p.name == "length" ? setLength(index, v, false) : setRise(index, v, false);
        case SelectionKind::Obstacle:
            if (which == 0) return moveTo(v, false);
            // The numbers follow the order in properties(): 1 is across, 2 count, 3 stack. Count
            // and stack are shown as floats, so they are rounded back to whole numbers and held at
            // 1 or more.
            return apply([&](LevelData& l) {
                ObstacleDef& o = l.obstacles[i];
                if (which == 1) o.z = centimetres(v);
                if (which == 2) o.count = std::max(1, static_cast<int>(std::lround(v)));
                if (which == 3) o.stack = std::max(1, static_cast<int>(std::lround(v)));
            });
        case SelectionKind::Spawn:
        case SelectionKind::Gate:
            return moveTo(v, false);
    }
    return false;
}

bool LevelEditing::save() {
    std::error_code ec;
    // With an error code given, a failure here does not throw; the write below decides whether the
    // save worked.
    std::filesystem::create_directories(file_.parent_path(), ec);
    try {
        platform::files::writeFile(file_, levelFileText(level_));  // whole, or not at all
    } catch (const platform::files::FileError& e) {
        fault_ = std::string("cannot write the level: ") + e.what();
        return false;
    }
    fault_.clear();
    unsaved_ = false;
    return true;
}

}  // namespace game
