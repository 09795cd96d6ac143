/*
 * Shows a level from the side and turns touches, keys and buttons into edits on the LevelEditing
 * it holds. On each update it polls a running plan, handles the pointer and the arrow keys, and
 * redraws last, only if something set dirty_. A press finds what lies under the pointer and keeps
 * it in grab_; the moves that follow go through drag() to the model, and edited() turns the
 * outcome into the message shown. viewFrom_, across_ and bottom_ define the view, and toWorld(),
 * toCanvas(), the picture and the marks all depend on them.
 */
#include "scenes/level_editor.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "scenes/level_packs.hpp"
#include "scenes/level_thumbnail.hpp"
#include "scenes/obstacles.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

using platform::engine;
using SelectionKind = LevelEditing::Selection::Kind;

namespace {

// Metres of track across the view, narrowest first; zoom() walks this table by index.
constexpr float kAcrossSteps[] = {40.0f, 80.0f, 160.0f, 320.0f};
constexpr float kHandlePixels = 12.0f;
constexpr float kLeast = 6.0f;  // the smallest mark, in pixels, so that it can be taken
const glm::vec4 kSelected{1.0f, 0.84f, 0.2f, 1.0f};
const glm::vec4 kHandle{0.95f, 0.95f, 0.95f, 0.9f};
const glm::vec4 kThing{0.75f, 0.45f, 0.2f, 0.95f};
const glm::vec4 kScenery{0.2f, 0.45f, 0.25f, 0.8f};
const glm::vec4 kSpawn{0.3f, 0.55f, 1.0f, 0.9f};
const glm::vec4 kGate{1.0f, 0.6f, 0.1f, 0.9f};
const glm::vec4 kFault{1.0f, 0.45f, 0.4f, 1.0f};
const glm::vec4 kGood{0.5f, 1.0f, 0.55f, 1.0f};

// Indexed by the spawn pose's index, so it needs an entry for each of the four poses a level has.
const char* const kSpawnNames[] = {"the start", "restart 1", "restart 2", "restart 3"};

/// A drag lands on half metres along the track and tenths up, as a maker would type them.
float snapped(float v, float step) {
    // With a step of 0.5, 7.3 is 14.6 steps, rounds to 15 and gives 7.5.
    return std::round(v / step) * step;
}

bool scenery(ObstacleDef::Kind k) {
    return k == ObstacleDef::Kind::Tree || k == ObstacleDef::Kind::Building ||
           k == ObstacleDef::Kind::Tower;
}

/// An obstacle's outline from the side: from its first piece's near end to its last's far one,
/// from its underside to its top.
std::pair<glm::vec2, glm::vec2> outlineOf(const ObstacleDef& o, const TrackProfile& profile) {
    // A bridge starts at its x and runs on for its length, while the other kinds are centred on x.
    // Three pieces of width 1 at x 10 with no spacing given have their last centre at 12, so the
    // outline runs from 9.5 to 12.5; one bridge of length 6 at x 10 runs from 10 to 16.
    const float half = o.kind == ObstacleDef::Kind::Bridge ? 0.0f : o.size.x * 0.5f;
    const float spacing = o.spacing.value_or(o.size.x);
    const float last = o.x + spacing * static_cast<float>(std::max(0, o.count - 1));
    const float length = o.kind == ObstacleDef::Kind::Bridge ? o.length : 0.0f;
    // Measured under the first piece only, and used only when the obstacle gives no y of its own.
    // The lift is added in both cases.
    const float ground = profileHighestBetween(profile, o.x - half, o.x + half);
    const float bottom = o.y.value_or(ground) + o.lift;
    const float height = obstaclePieceHeight(o) * static_cast<float>(std::max(1, o.stack));
    return {{o.x - half, bottom}, {last + half + length, bottom + std::max(height, 0.1f)}};
}

/// "my-level-3.json": the first name not taken in `folder`.
std::filesystem::path freeLevelFile(const std::filesystem::path& folder, int& number) {
    // The error code keeps exists() from throwing; on an error it returns false, which ends the
    // search with that name. The number goes back to the caller, who puts it in the level's title.
    std::error_code ec;
    for (number = 1;; ++number) {
        const auto file = folder / fmt::format("my-level-{}.json", number);
        if (!std::filesystem::exists(file, ec)) return file;
    }
}

}  // namespace

// --- opening --------------------------------------------------------------------------------

void LevelEditor::awake() {
    // The file edited last is opened again. If it no longer reads, open() has thrown before
    // changing anything, and a new level takes its place.
    const std::string last = engine().store().getString(keys::kEditorFile);
    if (!last.empty()) {
        try {
            open(last);
            return;
        } catch (const platform::SceneDataError& e) {
            platform::log::warn("Menu", "The editor starts a new level: {}", e.what());
        }
    }
    newLevel();
}

void LevelEditor::open(const std::filesystem::path& file) {
    // Loading comes first, so a file that fails to load is neither remembered in the store nor put
    // in place of the level being edited.
    editing_ = std::make_shared<LevelEditing>(loadLevelPath(file), file);
    engine().store().setString(keys::kEditorFile, file.string());
    viewFrom_ = editing_->level().track.startX;
    message_ = "Editing " + file.string();
    messageIsFault_ = false;
    dirty_ = true;
}

void LevelEditor::newLevel() {
    int number = 0;
    const std::filesystem::path file = freeLevelFile(playerLevelsFolder(), number);
    editing_ = std::make_shared<LevelEditing>(
        LevelEditing::newLevel(fmt::format("My Level {}", number)), file);
    viewFrom_ = editing_->level().track.startX;
    // Saved at once, so that the file exists and the next search for a free name passes over it.
    // The message save() leaves is replaced only when it is not a fault.
    save();
    if (!messageIsFault_) message_ = "A new level: " + file.string();
}

// --- frames ---------------------------------------------------------------------------------

void LevelEditor::update() {
    // Input is handled before the redraw, so a drag shows in the same frame. An arrow key moves
    // the view by a quarter of its width: 10 metres when 40 are across.
    keepPlanning();
    pointer();
    const auto& input = engine().input();
    if (input.getKeyDown("left")) pan(-0.25f);
    if (input.getKeyDown("right")) pan(0.25f);
    if (dirty_) refresh();
}

void LevelEditor::pointer() {
    const auto& touches = engine().input().touches();
    // Covers a touch that vanished without an Ended phase, so that no grab is left over.
    if (touches.empty()) {
        grabbing_ = false;
        return;
    }
    const platform::Touch& t = touches.front();
    const glm::vec2 canvas = platform::screenToCanvas(t.position);
    using platform::TouchPhase;
    if (t.phase == TouchPhase::Began) {
        const bool inView = canvas.x >= kView.x && canvas.x <= kView.x + kView.z &&
                            canvas.y >= kView.y && canvas.y <= kView.y + kView.w;
        // A touch that began outside the view stays ungrabbed, so sliding into the view later
        // drags nothing.
        grabbing_ = inView;
        if (inView) press(canvas);
    } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
        grabbing_ = false;
    } else if (grabbing_ && t.phase == TouchPhase::Moved) {
        drag(canvas);
    }
}

// Canvas y grows downwards and world y upwards, so height is measured from the view's lower edge,
// which stands at bottom_. With 40 metres across, a point a quarter of the way in from the left is
// at viewFrom_ + 10.
glm::vec2 LevelEditor::toWorld(glm::vec2 c) const {
    const float perMetre = kView.z / across_;
    return {viewFrom_ + (c.x - kView.x) / perMetre, bottom_ + (kView.y + kView.w - c.y) / perMetre};
}

// The inverse of toWorld(); a change to one has to be made in the other, or marks and touches no
// longer meet.
glm::vec2 LevelEditor::toCanvas(glm::vec2 w) const {
    const float perMetre = kView.z / across_;
    return {kView.x + (w.x - viewFrom_) * perMetre, kView.y + kView.w - (w.y - bottom_) * perMetre};
}

float LevelEditor::centreX() const {
    return viewFrom_ + across_ * 0.5f;
}

// --- taking hold and dragging -----------------------------------------------------------------

LevelEditor::Grab LevelEditor::grabAt(glm::vec2 canvas) const {
    // The first hit wins, so the order is the priority: gates, spawn poses, obstacles, segment
    // ends, the ground, then the sky. Small things come before the large ones they stand on, or
    // they could not be taken.
    const LevelData& l = editing_->level();
    const glm::vec2 w = toWorld(canvas);
    // Pixels turned into metres at the present zoom, so the slack doubles when twice as much track
    // is in view.
    const float slack = kLeast / (kView.z / across_);  // a few pixels either way, in metres
    // The thing taken, and how far from its x it was taken.
    auto take = [&](SelectionKind kind, std::size_t i, float x) {
        // The offset keeps a thing from jumping to the pointer: taken 0.3 metres right of its x,
        // it stays 0.3 metres to the left of the pointer while dragged.
        return Grab{.what = {kind, static_cast<int>(i)},
                    .offset = w.x - x,
                    .from = canvas,
                    .viewFrom = viewFrom_};
    };
    auto near = [&](glm::vec3 p, float reach, float up) {
        return std::abs(w.x - p.x) <= reach + slack && w.y >= p.y - 0.5f - slack && w.y <= p.y + up;
    };
    for (std::size_t i = 0; i < l.checkpoints.size(); ++i)
        if (near(l.checkpoints[i], 0.3f, 4.5f))
            return take(SelectionKind::Gate, i, l.checkpoints[i].x);
    for (std::size_t i = 0; i < l.spawnPoints.size(); ++i)
        if (near(l.spawnPoints[i].position, 0.8f, 1.5f))
            return take(SelectionKind::Spawn, i, l.spawnPoints[i].position.x);
    const TrackProfile profile = levelProfile(l);
    // From last to first, so that of two overlapping obstacles the later one is taken. The test
    // comes before the decrement, so the unsigned index stops at zero without wrapping into the
    // loop.
    for (std::size_t i = l.obstacles.size(); i-- > 0;) {
        const auto [lo, hi] = outlineOf(l.obstacles[i], profile);
        if (w.x >= lo.x - slack && w.x <= hi.x + slack && w.y >= lo.y - slack &&
            w.y <= hi.y + slack)
            return take(SelectionKind::Obstacle, i, l.obstacles[i].x);
    }
    for (std::size_t i = 0; i < l.track.segments.size(); ++i) {
        const float end = segmentStart(l.track, static_cast<int>(i) + 1);
        // The height is read a millimetre short of the end, before a step or drop that follows can
        // change it. The distance is compared in canvas pixels, so the reach is the same at every
        // zoom.
        const glm::vec2 at = toCanvas({end, profileHeightAt(profile, end - 1e-3f)});
        if (glm::distance(at, canvas) > kHandlePixels) continue;
        Grab g = take(SelectionKind::Segment, i, end);
        g.handle = true;
        return g;
    }
    // In the ground, the first segment that ends beyond the pointer is taken. Left of the track
    // that is segment 0; right of its end no segment matches and the press counts as sky.
    if (w.y <= profileHeightAt(profile, w.x) + slack)
        for (std::size_t i = 0; i < l.track.segments.size(); ++i)
            if (w.x < segmentStart(l.track, static_cast<int>(i) + 1))
                return take(SelectionKind::Segment, i, w.x);
    Grab g = take(SelectionKind::None, 0, w.x);
    g.sky = true;
    return g;
}

void LevelEditor::press(glm::vec2 canvas) {
    grab_ = grabAt(canvas);
    // A press on the sky keeps the selection, so the view can be moved without losing it.
    if (!grab_.sky) editing_->select(grab_.what);
    message_.clear();
    dirty_ = true;
}

void LevelEditor::drag(glm::vec2 canvas) {
    const glm::vec2 w = toWorld(canvas);
    if (grab_.sky) {
        // Worked out from the view and pointer at the press, not from the last move, so errors do
        // not add up. It uses canvas positions because toWorld() changes with viewFrom_. Pulling
        // right by a quarter of the view with 40 metres across moves viewFrom_ back by 10.
        viewFrom_ = grab_.viewFrom - (canvas.x - grab_.from.x) / (kView.z / across_);
        dirty_ = true;
        return;
    }
    const int i = grab_.what.index;
    if (grab_.what.kind == SelectionKind::Segment) {
        // Taken by its body, a segment is only selected; just its end handle can be pulled.
        if (!grab_.handle) return;
        const LevelData& l = editing_->level();
        const TrackSegment s = l.track.segments[static_cast<std::size_t>(i)];  // edits replace it
        const float startX = segmentStart(l.track, i);
        // The height the segment sets out from, read just before its start; the pull up or down is
        // measured from here.
        const float startY = profileHeightAt(levelProfile(l), startX - 1e-3f);
        const float up = w.y - startY;
        bool made = false;
        const float length = snapped(w.x - startX, 0.5f);
        if (s.kind != TrackSegment::Kind::Step && s.kind != TrackSegment::Kind::Drop &&
            length != s.length)
            made = editing_->setLength(i, length, grab_.joined) || made;
        // Given in the terms setRise() takes: pulling 0.9 up on stairs of 3 steps means 0.3 a
        // step, and pulling 1.2 down on a drop means a drop of 1.2.
        const float rise =
            snapped(s.kind == TrackSegment::Kind::Stairs ? up / static_cast<float>(s.count)
                    : s.kind == TrackSegment::Kind::Drop ? -up
                                                         : up,
                    0.1f);
        const float current = s.kind == TrackSegment::Kind::Stairs ? s.height
                              : s.kind == TrackSegment::Kind::Drop ? -s.rise
                                                                   : s.rise;
        // A hill's or bumps' end stays level: their height is a property, not a drag.
        const bool rises =
            s.kind != TrackSegment::Kind::Flat && s.kind != TrackSegment::Kind::Points &&
            s.kind != TrackSegment::Kind::Hill && s.kind != TrackSegment::Kind::Bumps;
        // Half of the 0.1 step: a smaller difference is float rounding and would make an edit that
        // changes nothing.
        if (rises && std::abs(rise - current) >= 0.05f)
            made = editing_->setRise(i, rise, grab_.joined || made) || made;
        edited(made);
        return;
    }
    edited(editing_->moveTo(snapped(w.x - grab_.offset, 0.5f), grab_.joined));
}

void LevelEditor::edited(bool made) {
    // Set only once an edit is kept, so the first kept edit of a drag opens the undo step and
    // those after it join.
    if (made) grab_.joined = true;
    const std::string& fault = editing_->fault();
    if (!fault.empty()) {
        message_ = fault;
        messageIsFault_ = true;
    } else if (made) {
        message_.clear();
        messageIsFault_ = false;
    }
    dirty_ = true;
}

// --- drawing ----------------------------------------------------------------------------------

void LevelEditor::refresh() {
    const LevelData& l = editing_->level();
    const TrackProfile profile = levelProfile(l);
    const float perMetre = kView.z / across_;
    const float tall = kView.w / perMetre;
    // The ground in view, with some sky over it and some earth under it.
    float lo = profileHeightAt(profile, viewFrom_), hi = lo;
    // 65 heights, both edges included: one every 0.625 metres with 40 metres across.
    for (int k = 0; k <= 64; ++k) {
        const float y =
            profileHeightAt(profile, viewFrom_ + across_ * static_cast<float>(k) / 64.0f);
        lo = std::min(lo, y);
        hi = std::max(hi, y);
    }
    const float wanted = hi + 3.0f - (lo - 1.5f);
    // If the ground with its margins fits, it is centred: for heights 0 to 2 in a view 10 metres
    // tall, the wanted -1.5 to 5 puts bottom_ at -3.25. If not, the lowest ground stays in view
    // and the top is cut off. This has to be set before the picture and the marks, which both use
    // it.
    bottom_ = wanted <= tall ? (lo - 1.5f + hi + 3.0f - tall) * 0.5f : lo - 1.5f;
    if (platform::Image* v = view.get())
        v->texture = std::make_shared<const platform::Texture>(
            levelSideView(l,
                          {.left = viewFrom_,
                           .right = viewFrom_ + across_,
                           .bottom = bottom_,
                           .top = bottom_ + tall},
                          static_cast<int>(kView.z), static_cast<int>(kView.w)));
    placeMarks();
    showProperties();
    if (platform::Text* t = title.get())
        t->text = fmt::format("LEVEL EDITOR   {}{}", editing_->file().filename().string(),
                              editing_->unsaved() ? "  (not saved)" : "");
    if (platform::Text* t = status.get()) {
        t->text = message_;
        // Wording decides the colour here: a message that is no fault and starts with "Proof" gets
        // kGood.
        t->color =
            messageIsFault_ ? kFault : (message_.starts_with("Proof") ? kGood : glm::vec4(1));
    }
    dirty_ = false;
}

platform::Image& LevelEditor::mark(std::size_t& used, const std::string& name, glm::vec2 worldMin,
                                   glm::vec2 worldMax, glm::vec4 color) {
    // The marks are a pool reused in order at each refresh, and used counts those taken so far. A
    // panel is made only when the pool runs out, and since one panel may stand for another thing
    // next time, its name, colour and place are all set again.
    if (used == marks_.size()) {
        platform::GameObject& o =
            ui::panel(gameObject().scene(), &view->gameObject(), name, {}, color);
        marks_.emplace_back(o);
    }
    platform::GameObject& o = *marks_[used++];
    o.name = name;
    o.setActive(true);
    // The world's upper edge is the smaller canvas y, so the corners swap their y values.
    glm::vec2 a = toCanvas({worldMin.x, worldMax.y}), b = toCanvas({worldMax.x, worldMin.y});
    // Never smaller than can be taken, never out of the view.
    const glm::vec2 middle = (a + b) * 0.5f;
    // A mark 2 pixels wide around 100 is widened to run from 97 to 103. Clamping comes after, so
    // near an edge a mark may still end up smaller.
    a = glm::min(a, middle - kLeast * 0.5f);
    b = glm::max(b, middle + kLeast * 0.5f);
    a = glm::clamp(a, glm::vec2(kView.x, kView.y), glm::vec2(kView.x + kView.z, kView.y + kView.w));
    b = glm::clamp(b, glm::vec2(kView.x, kView.y), glm::vec2(kView.x + kView.z, kView.y + kView.w));
    auto& image = *o.getComponent<platform::Image>();
    image.rect = {.anchor = {0.0f, 0.0f},
                  .pivot = {0.0f, 0.0f},
                  .offset = a - glm::vec2(kView.x, kView.y),
                  .size = glm::max(b - a, glm::vec2(0.0f))};
    image.color = color;
    return image;
}

void LevelEditor::placeMarks() {
    const LevelData& l = editing_->level();
    const TrackProfile profile = levelProfile(l);
    const LevelEditing::Selection& s = editing_->selection();
    const float right = viewFrom_ + across_;
    auto inView = [&](float a, float b) { return b >= viewFrom_ && a <= right; };
    auto chosen = [&](SelectionKind k, std::size_t i) {
        return s.kind == k && s.index == static_cast<int>(i);
    };
    std::size_t used = 0;
    const float pixel = across_ / kView.z;
    for (std::size_t i = 0; i < l.track.segments.size(); ++i) {
        const float end = segmentStart(l.track, static_cast<int>(i) + 1);
        if (!inView(end, end)) continue;
        // The handle is drawn 12 pixels wide at every zoom, as its half size is turned from pixels
        // into metres.
        const float y = profileHeightAt(profile, end - 1e-3f), r = kHandlePixels * 0.5f * pixel;
        mark(used, fmt::format("SegmentHandle{}", i), {end - r, y - r}, {end + r, y + r},
             chosen(SelectionKind::Segment, i) ? kSelected : kHandle);
    }
    for (std::size_t i = 0; i < l.obstacles.size(); ++i) {
        const auto [lo, hi] = outlineOf(l.obstacles[i], profile);
        if (!inView(lo.x, hi.x)) continue;
        mark(used, fmt::format("ObstacleMark{}", i), lo, hi,
             chosen(SelectionKind::Obstacle, i) ? kSelected
             : scenery(l.obstacles[i].kind)     ? kScenery
                                                : kThing);
    }
    for (std::size_t i = 0; i < l.spawnPoints.size(); ++i) {
        const glm::vec3 p = l.spawnPoints[i].position;
        if (!inView(p.x - 0.7f, p.x + 0.7f)) continue;
        mark(used, fmt::format("SpawnMark{}", i), {p.x - 0.7f, p.y}, {p.x + 0.7f, p.y + 1.0f},
             chosen(SelectionKind::Spawn, i) ? kSelected : kSpawn);
    }
    for (std::size_t i = 0; i < l.checkpoints.size(); ++i) {
        const glm::vec3 c = l.checkpoints[i];
        if (!inView(c.x, c.x)) continue;
        mark(used, fmt::format("GateMark{}", i), {c.x - 0.15f, c.y}, {c.x + 0.15f, c.y + 4.0f},
             chosen(SelectionKind::Gate, i) ? kSelected : kGate);
    }
    if (inView(profile.finishX, profile.finishX))
        mark(used, "FinishMark", {profile.finishX - 0.15f, profile.finishY},
             {profile.finishX + 0.15f, profile.finishY + 5.0f}, glm::vec4(1.0f));
    // Marks left from a fuller view are hidden, not destroyed, and serve again later.
    for (std::size_t k = used; k < marks_.size(); ++k)
        if (platform::GameObject* o = marks_[k].get()) o->setActive(false);
}

void LevelEditor::showProperties() {
    const LevelData& l = editing_->level();
    const LevelEditing::Selection& s = editing_->selection();
    const auto i = static_cast<std::size_t>(s.index);
    std::string what = "The level: " + l.title + " (nothing selected)";
    if (s.kind == SelectionKind::Segment)
        what =
            fmt::format("Segment {}: {}, from x {:.1f}", i,
                        segmentKindName(l.track.segments[i].kind), segmentStart(l.track, s.index));
    if (s.kind == SelectionKind::Obstacle)
        what = fmt::format("Obstacle {}: {}", i, obstacleKindName(l.obstacles[i].kind));
    if (s.kind == SelectionKind::Spawn) what = fmt::format("Spawn pose {}: {}", i, kSpawnNames[i]);
    if (s.kind == SelectionKind::Gate) what = fmt::format("Checkpoint {}", i + 1);
    if (platform::Text* t = selection.get()) t->text = what;
    const std::vector<LevelEditing::Property> props = editing_->properties();
    // Rows beyond the selected thing's properties are hidden. The row number is also what nudge()
    // gets, so rows and properties have to keep the same order.
    for (std::size_t r = 0; r < propertyRows.size() && r < propertyLabels.size(); ++r) {
        const bool shown = r < props.size();
        if (platform::GameObject* row = propertyRows[r].get()) row->setActive(shown);
        if (shown)
            if (platform::Text* t = propertyLabels[r].get())
                t->text = fmt::format("{}  {:g}", props[r].name, props[r].value + 0.0f);
    }
}

// --- the buttons ------------------------------------------------------------------------------

void LevelEditor::undo() {
    if (!editing_->undo()) message_ = "Nothing to undo";
    messageIsFault_ = false;
    dirty_ = true;
}

void LevelEditor::save() {
    const bool saved = editing_->save();
    engine().store().setString(keys::kEditorFile, editing_->file().string());
    message_ = saved ? "Saved to " + editing_->file().string() : editing_->fault();
    // rideIt() and planIt() read this flag right after saving to learn whether they may go on.
    messageIsFault_ = !saved;
    if (saved) platform::log::info("Menu", "{}", message_);
    dirty_ = true;
}

void LevelEditor::rideIt() {
    save();
    if (messageIsFault_) return;
    // The next scene is told the file's path, not handed the level, which is why the save comes
    // first. The keys are set in one transaction, and a vehicle number below 1 becomes 1.
    engine().store().transaction([&](platform::ProgressStore::Batch& b) {
        b.setString(keys::kLevelFile, editing_->file().string());
        b.setInt(keys::kCheckPoint, 0);
        if (engine().store().getInt(keys::kVehicle) < 1) b.setInt(keys::kVehicle, 1);
    });
    engine().scenes().loadScene(scenes::kFileLevel);
}

void LevelEditor::planIt() {
    if (plan_) return;  // one plan at a time
    save();
    if (messageIsFault_) return;
    // The planner works from the file as well. An empty result means it could not be started, and
    // then plan_ stays empty so that another try is possible.
    plan_ = startPlanJob(editing_->file());
    message_ = plan_ ? "Planning " + editing_->file().filename().string() + "..."
                     : "The planner cannot run here: stunt-trials level plan FILE plans it";
    messageIsFault_ = !plan_;
    dirty_ = true;
}

void LevelEditor::keepPlanning() {
    if (!plan_) return;
    // Empty while the planner is still running, so this is asked again on the next frame. proven()
    // has to be read before the reset, which also makes room for the next plan.
    const std::optional<std::string> said = plan_->ended();
    if (!said) return;
    message_ = *said;
    messageIsFault_ = !plan_->proven();
    platform::log::info("Menu", "The planner on {}: {}", editing_->file().string(), *said);
    plan_.reset();
    dirty_ = true;
}

void LevelEditor::backToMenu() {
    // What was made is kept: leaving saves it.
    if (editing_->unsaved()) save();
    engine().scenes().loadScene(scenes::kMainmenu);
}

void LevelEditor::pan(float screens) {
    viewFrom_ += screens * across_;
    dirty_ = true;
}

void LevelEditor::zoom(int steps) {
    // Exact comparison works because zoom() sets across_ from this same table. A value not found
    // counts as one past the last entry, and the clamp brings the index back into range.
    const auto* at = std::find(std::begin(kAcrossSteps), std::end(kAcrossSteps), across_);
    const long index = std::clamp(static_cast<long>(at - std::begin(kAcrossSteps)) + steps, 0L,
                                  static_cast<long>(std::size(kAcrossSteps)) - 1);
    // Read before across_ changes, as centreX() uses it. A view of 0 to 80 has its centre at 40,
    // so one step wider shows -40 to 120.
    const float centre = centreX();
    across_ = kAcrossSteps[index];
    viewFrom_ = centre - across_ * 0.5f;
    dirty_ = true;
}

void LevelEditor::addSegment(TrackSegment::Kind kind) {
    edited(editing_->addSegment(kind));
}

void LevelEditor::addObstacle(ObstacleDef::Kind kind) {
    edited(editing_->addObstacle(kind, centreX()));
}

void LevelEditor::addGate() {
    edited(editing_->addGate(centreX()));
}

void LevelEditor::removeSelected() {
    edited(editing_->removeSelected());
}

void LevelEditor::nudge(int row, int steps) {
    // A negative row becomes a huge unsigned number, which the model's bounds check turns away.
    edited(editing_->nudge(static_cast<std::size_t>(row), steps));
}

}  // namespace game
