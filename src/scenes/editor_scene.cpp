/*
 * Builds the widgets of the level editor and ties them to one LevelEditor component, which does
 * the editing itself. buildEditorScene creates that component first, then hands it to four
 * helpers, each laying out one band of the canvas. Control runs from the buttons to the editor
 * through click handlers that hold a Ref to it. Output runs the other way: the helpers store Refs
 * to the view image, the texts and the property rows in the editor's fields, and the texts start
 * empty. Positions are canvas units measured from the left top.
 */
#include "scenes/editor_scene.hpp"

// The level editor's scene: the level side-on across the top, the view's controls and the status
// line under it, two rows of what can be added, and at the foot the selected thing's properties
// and the editor's ways on. Nothing sits in the top right corner, where the menu's banner stays.
//
// Object names a player (or an --input file) presses:
//   view:        "EditorView" (drag in it), "ViewLeftButton", "ViewRightButton", "ZoomInButton",
//                "ZoomOutButton"
//   segments:    "AddFlatButton", "AddRampButton", "AddCurveButton", "AddHillButton",
//                "AddBumpsButton", "AddKickerButton", "AddStepButton", "AddDropButton",
//                "AddStairsButton", "AddGapButton"
//   obstacles:   "AddCrateButton", "AddLogButton", "AddRockButton", "AddBarrelButton",
//                "AddTyreButton", "AddPipeButton", "AddBlockButton", "AddTreeButton",
//                "AddGateButton", "RemoveButton"
//   properties:  "Property0Down", "Property0Up" ... "Property3Up" (labels "Property<i>Label")
//   ways on:     "UndoButton", "SaveButton", "RideItButton", "PlanItButton", "NewLevelButton",
//                "EditorBackButton"
// Texts: "EditorTitle", "EditorStatus", "EditorSelection".

#include <fmt/format.h>

#include "platform/core/game_object.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/level_editor.hpp"
#include "scenes/obstacles.hpp"
#include "scenes/ui_builder.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

const glm::vec4 kBackdrop{0.05f, 0.06f, 0.1f, 1.0f};
const glm::vec4 kAccent{0.96f, 0.55f, 0.12f, 1.0f};

using Segment = TrackSegment::Kind;
using Obstacle = ObstacleDef::Kind;

/// A small button at the canvas point `at` (its left top), `width` wide.
platform::Button& smallButton(Scene& scene, GameObject& canvas, const std::string& name,
                              glm::vec2 at, float width, const std::string& caption) {
    // Anchor and pivot are both the left top corner, so `at` needs no correction for the button's
    // size. The font change below relies on ui::button putting the caption's Text on the button's
    // first child; another child placed before it would break every small button. The button is
    // returned so that callers can chain their click handler.
    auto& b = ui::button(
        scene, &canvas, name,
        {.anchor = {0.0f, 0.0f}, .offset = at, .size = {width, 48}, .pivot = {0, 0}}, caption);
    // A smaller hand than a menu button's, for a row of ten.
    b.gameObject()
        .transform()
        .children()
        .front()
        ->gameObject()
        .getComponent<platform::Text>()
        ->fontSize = 18.0f;
    return b;
}

void buildView(Scene& scene, GameObject& canvas, LevelEditor& editor) {
    // The view's rectangle comes from LevelEditor as x, y, width, height, so the panel and the
    // controls under it move together when kView changes.
    const glm::vec4 v = LevelEditor::kView;
    GameObject& view = ui::panel(
        scene, &canvas, "EditorView",
        {.anchor = {0.0f, 0.0f}, .offset = {v.x, v.y}, .size = {v.z, v.w}, .pivot = {0.0f, 0.0f}},
        glm::vec4(1.0f));
    editor.view = Ref<platform::Image>(*view.getComponent<platform::Image>());
    Ref<LevelEditor> e(editor);
    const float y = v.y + v.w + 10.0f;
    // The handlers capture the Ref by value because they run long after this function and its
    // locals are gone.
    smallButton(scene, canvas, "ViewLeftButton", {20, y}, 60, "<").onClick.add("pan left", [e] {
        e->pan(-0.5f);
    });
    smallButton(scene, canvas, "ViewRightButton", {90, y}, 60, ">").onClick.add("pan right", [e] {
        e->pan(0.5f);
    });
    // The sign is the reverse of the caption: "+" passes -1 to zoom and "-" passes 1.
    smallButton(scene, canvas, "ZoomInButton", {160, y}, 60, "+").onClick.add("zoom in", [e] {
        e->zoom(-1);
    });
    smallButton(scene, canvas, "ZoomOutButton", {230, y}, 60, "-").onClick.add("zoom out", [e] {
        e->zoom(1);
    });
    // Starts at 310, clear of the last zoom button, which ends at 230 + 60 = 290.
    editor.status = Ref<platform::Text>(ui::label(
        scene, &canvas, "EditorStatus",
        {.anchor = {0.0f, 0.0f}, .offset = {310, y + 4}, .size = {950, 40}, .pivot = {0, 0}}, "",
        16.0f));
}

void buildPalette(Scene& scene, GameObject& canvas, LevelEditor& editor) {
    Ref<LevelEditor> e(editor);
    // The first string only forms the object's name, such as "AddFlatButton", while the caption
    // comes from segmentKindName. Renaming an entry therefore breaks the input files that press
    // it, not the text on screen.
    const std::pair<const char*, Segment> segments[] = {
        {"Flat", Segment::Flat}, {"Ramp", Segment::Ramp},   {"Curve", Segment::Curve},
        {"Hill", Segment::Hill}, {"Bumps", Segment::Bumps}, {"Kicker", Segment::Kicker},
        {"Step", Segment::Step}, {"Drop", Segment::Drop},   {"Stairs", Segment::Stairs},
        {"Gap", Segment::Gap}};
    float x = 20.0f;
    for (const auto& [name, each] : segments) {
        const Segment kind = each;  // a copy the button keeps
        // The handler must own its kind, since `each` refers into an array that dies with this
        // function.
        smallButton(scene, canvas, fmt::format("Add{}Button", name), {x, 490}, 118,
                    fmt::format("+ {}", segmentKindName(kind)))
            .onClick.add("add a segment", [e, kind] { e->addSegment(kind); });
        // A button of 118 and a gap of 6. The tenth starts at 20 + 9 x 124 = 1136 and ends at
        // 1254, so an eleventh would not fit the width of 1280.
        x += 124.0f;
    }
    const std::pair<const char*, Obstacle> things[] = {
        {"Crate", Obstacle::Crate},   {"Log", Obstacle::Log},   {"Rock", Obstacle::Rock},
        {"Barrel", Obstacle::Barrel}, {"Tyre", Obstacle::Tyre}, {"Pipe", Obstacle::Pipe},
        {"Block", Obstacle::Block},   {"Tree", Obstacle::Tree}};
    x = 20.0f;
    for (const auto& [name, each] : things) {
        const Obstacle kind = each;
        smallButton(scene, canvas, fmt::format("Add{}Button", name), {x, 548}, 118,
                    fmt::format("+ {}", obstacleKindName(kind)))
            .onClick.add("add an obstacle", [e, kind] { e->addObstacle(kind); });
        x += 124.0f;
    }
    // After eight obstacles x is 20 + 8 x 124 = 1012, which leaves exactly two places in the row:
    // the gate here and REMOVE at 1136.
    smallButton(scene, canvas, "AddGateButton", {x, 548}, 118, "+ gate")
        .onClick.add("add a gate", [e] { e->addGate(); });
    smallButton(scene, canvas, "RemoveButton", {x + 124, 548}, 118, "REMOVE")
        .onClick.add("remove", [e] { e->removeSelected(); });
}

void buildProperties(Scene& scene, GameObject& canvas, LevelEditor& editor) {
    Ref<LevelEditor> e(editor);
    editor.selection = Ref<platform::Text>(
        ui::label(scene, &canvas, "EditorSelection",
                  {.anchor = {0.0f, 0.0f}, .offset = {20, 604}, .size = {560, 30}, .pivot = {0, 0}},
                  "", 18.0f));
    for (int r = 0; r < LevelEditor::kPropertyRows; ++r) {
        // Rows fill two columns, left to right and then down; r / 2 is an integer division. Row 3
        // lands at 20 + 290 = 310 across and 638 + 40 = 678 down, and its buttons, 36 high, end at
        // 714 of 720.
        const glm::vec2 at{20.0f + 290.0f * static_cast<float>(r % 2),
                           638.0f + 40.0f * static_cast<float>(r / 2)};
        // The label and both buttons hang under one object, so a property can be treated as a
        // whole. Rows and labels are appended in step, which keeps index r the same in both lists
        // and in the nudge calls.
        GameObject& row = scene.createObject(fmt::format("Property{}", r), &canvas);
        editor.propertyRows.emplace_back(row);
        editor.propertyLabels.emplace_back(ui::label(scene, &row, fmt::format("Property{}Label", r),
                                                     {.anchor = {0.0f, 0.0f},
                                                      .offset = at + glm::vec2(0, 4),
                                                      .size = {170, 30},
                                                      .pivot = {0, 0}},
                                                     "", 17.0f));
        // The helper captures by reference because it is used only within this pass of the loop;
        // the click handler inside it copies e, r and steps because it outlives the pass.
        auto nudge = [&](const char* name, float dx, const char* caption, int steps) {
            ui::button(scene, &row, fmt::format("Property{}{}", r, name),
                       {.anchor = {0.0f, 0.0f},
                        .offset = at + glm::vec2(dx, 0),
                        .size = {44, 36},
                        .pivot = {0, 0}},
                       caption)
                .onClick.add("nudge", [e, r, steps] { e->nudge(r, steps); });
        };
        nudge("Down", 176, "-", -1);
        nudge("Up", 226, "+", 1);
    }
}

void buildWaysOn(Scene& scene, GameObject& canvas, LevelEditor& editor) {
    Ref<LevelEditor> e(editor);
    // Table order is screen order, three to a line, and each operation must take no arguments and
    // return nothing.
    const std::tuple<const char*, const char*, void (LevelEditor::*)()> ways[] = {
        {"UndoButton", "UNDO", &LevelEditor::undo},
        {"SaveButton", "SAVE", &LevelEditor::save},
        {"NewLevelButton", "NEW", &LevelEditor::newLevel},
        {"RideItButton", "RIDE IT", &LevelEditor::rideIt},
        {"PlanItButton", "PLAN IT", &LevelEditor::planIt},
        {"EditorBackButton", "BACK", &LevelEditor::backToMenu},
    };
    for (std::size_t i = 0; i < std::size(ways); ++i) {
        const auto& [name, caption, operation] = ways[i];
        const glm::vec2 at{620.0f + 215.0f * static_cast<float>(i % 3),
                           604.0f + 58.0f * static_cast<float>(i / 3)};
        smallButton(scene, canvas, name, at, 205, caption).onClick.add(e, caption, operation);
    }
}

}  // namespace

void buildEditorScene(Scene& scene) {
    addCommonObjects(scene);
    GameObject& canvas = scene.createObject("Canvas");
    ui::panel(scene, &canvas, "Backdrop", {.size = {1280, 720}}, kBackdrop);
    GameObject& object = scene.createObject("LevelEditor");
    // Must exist before the helpers run, as they write into its fields and bind their buttons to
    // it.
    auto& editor = object.addComponent<LevelEditor>();
    auto& title =
        ui::label(scene, &canvas, "EditorTitle",
                  {.anchor = {0.0f, 0.0f}, .offset = {20, 30}, .size = {900, 50}, .pivot = {0, 0}},
                  "", 32.0f);
    title.color = kAccent;
    editor.title = Ref<platform::Text>(title);
    ui::label(scene, &canvas, "EditorHelp",
              {.anchor = {0.0f, 0.0f}, .offset = {20, 78}, .size = {900, 30}, .pivot = {0, 0}},
              "Drag a thing along the track, a segment's end to stretch or tilt it, the sky to "
              "look along.",
              16.0f);
    buildView(scene, canvas, editor);
    buildPalette(scene, canvas, editor);
    buildProperties(scene, canvas, editor);
    buildWaysOn(scene, canvas, editor);
}

}  // namespace game
