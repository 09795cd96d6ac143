// The dialogs over the menu's panels: where the play button leads, the rating and exit
// questions, the garage's purchase and free-cash dialogs, and the level selection's lock.

#include "platform/core/game_object.hpp"
#include "scenes/menu_parts.hpp"
#include "scenes/ui_builder.hpp"

namespace game::menu_parts {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

/// Two buttons side by side along the bottom of a dialog box.
ui::Place leftOfPair(float halfGap, glm::vec2 size, float up = -60.0f) {
    // Anchored to the box's bottom edge with y growing downwards, so a negative `up` lifts the
    // button into the box. `halfGap` is measured from the centre line to the button's position,
    // not to its edge: 130 with a width of 220 puts the pair 260 apart and leaves 40 clear between
    // them.
    return {.anchor = {0.5f, 1.0f}, .offset = {-halfGap, up}, .size = size};
}
ui::Place rightOfPair(float halfGap, glm::vec2 size, float up = -60.0f) {
    return {.anchor = {0.5f, 1.0f}, .offset = {halfGap, up}, .size = size};
}
// Shares the pair's anchor, so with the same `up` it stands in one row with them; it then needs a
// `halfGap` larger than the button width to avoid an overlap.
ui::Place bottomCentre(glm::vec2 size, float up) {
    return {.anchor = {0.5f, 1.0f}, .offset = {0, up}, .size = size};
}

}  // namespace

// The play button must exist before this runs, as the last step binds it to the dialog. The
// returned shade is the object to show or hide; the buttons themselves go into the box found
// inside it.
GameObject& buildPlayDialog(Scene& scene, GameObject& mainPanel, Ref<MainMenu> menu,
                            platform::Button& play) {
    // The play button opens a choice of where to go: the garage, the levels or the courses. The
    // choice belongs to the main panel and goes with it: left on the canvas it would stay over
    // the garage, its buttons bound to a menu that is no longer running.
    GameObject& shade = dialog(scene, mainPanel, "GarageDialogue", {620, 380}, "READY TO RIDE?",
                               "Pick a bike first, or go straight to the levels.");
    GameObject& choice = dialogBox(shade);
    // Three buttons share this row at -195, 0 and 195. With a width of 180 that leaves 15 between
    // neighbours, so wider buttons need a larger offset and perhaps a wider box than 620.
    ui::button(scene, &choice, "DialogGarageButton", leftOfPair(195, {180, 64}, -110), "GARAGE")
        .onClick.add(menu, "GotoGarage", &MainMenu::GotoGarage);
    ui::button(scene, &choice, "DialogMissionButton", rightOfPair(195, {180, 64}, -110), "LEVELS")
        .onClick.add(menu, "MissionModBtn", &MainMenu::MissionModBtn);
    // The course mode's way in (course_selection_panel.cpp binds it).
    ui::button(scene, &choice, "DialogCourseButton", bottomCentre({180, 64}, -110), "COURSES");
    // Sits 74 below the row of three, which clears their height of 64.
    ui::button(scene, &choice, "DialogMenuButton", bottomCentre({260, 56}, -36), "MENU")
        .onClick.add(menu, "MenuTabFun", &MainMenu::MenuTabFun);
    // buildWayOn hands the play button over without an action, and this binding gives it one. The
    // last argument is the state to set: true shows the shade, false hides it.
    toggles(play, "show GarageDialogue", shade, true);
    return shade;
}

// Nothing here raises this dialog: the shade is handed back and buildMainPanel keeps it as
// rateDialog. It hangs on the canvas, so it doesn't go down with the main panel as the play dialog
// does.
GameObject& buildRateDialog(Scene& scene, GameObject& canvas, Ref<MainMenu> menu) {
    GameObject& shade = dialog(scene, canvas, "RateUsDialog", {620, 340}, "ENJOYING THE RIDE?",
                               "Give us five stars: it helps more than you think.");
    GameObject& box = dialogBox(shade);
    ui::button(scene, &box, "RateNowButton", leftOfPair(140, {240, 64}), "RATE NOW")
        .onClick.add(menu, "RateUsButton", &MainMenu::RateUsButton);
    // LATER only hides the shade and tells the menu nothing, unlike RATE NOW, which calls the same
    // handler as the RATE button in the corner column.
    toggles(ui::button(scene, &box, "RateLaterButton", rightOfPair(140, {240, 64}), "LATER"),
            "hide RateUsDialog", shade, false);
    return shade;
}

// Opening is a plain toggle on the quit button, which buildCornerColumn returns unbound and so has
// to be built first. Both answers go to the menu component, so what follows a YES or a NO is
// decided there and not by a toggle here.
GameObject& buildExitDialog(Scene& scene, GameObject& canvas, Ref<MainMenu> menu,
                            platform::Button& quit) {
    GameObject& shade = dialog(scene, canvas, "ExitDialog", {560, 320}, "LEAVING ALREADY?",
                               "Your bikes and cash are saved.");
    GameObject& box = dialogBox(shade);
    ui::button(scene, &box, "ExitYesButton", leftOfPair(130, {220, 64}), "YES")
        .onClick.add(menu, "ExitDialogYesButton", &MainMenu::ExitDialogYesButton);
    ui::button(scene, &box, "ExitNoButton", rightOfPair(130, {220, 64}), "NO")
        .onClick.add(menu, "ExitDialogNoButton", &MainMenu::ExitDialogNoButton);
    toggles(quit, "show ExitDialog", shade, true);
    return shade;
}

namespace {

// Both answers are passed to the garage component; no toggle is bound here, neither to raise the
// dialog nor to hide it. The shade's address is left in `objects` for whoever needs to show it.
void buildUnlockDialog(Scene& scene, GameObject& canvas, Ref<GarageScreen> garage,
                       GarageObjects& objects) {
    objects.unlockDialog = &dialog(scene, canvas, "UnlockDialog", {600, 320}, "UNLOCK THIS BIKE?",
                                   "The price comes out of your savings.");
    GameObject& box = dialogBox(*objects.unlockDialog);
    ui::button(scene, &box, "UnlockYesButton", leftOfPair(130, {220, 64}), "YES")
        .onClick.add(garage, "UnlockYesFun", &GarageScreen::UnlockYesFun);
    ui::button(scene, &box, "UnlockNoButton", rightOfPair(130, {220, 64}), "NO")
        .onClick.add(garage, "UnlockNoBtn", &GarageScreen::UnlockNoBtn);
}

void buildInsufficientCashDialog(Scene& scene, GameObject& canvas, Ref<GarageScreen> garage,
                                 GarageObjects& objects) {
    objects.insufficientCash =
        &dialog(scene, canvas, "InsufficientCashDialog", {600, 320}, "NOT ENOUGH CASH",
                "Win levels or grab free cash, then come back.");
    // A single button acknowledges the message, again through the garage component and not by a
    // toggle.
    ui::button(scene, &dialogBox(*objects.insufficientCash), "CashOkButton",
               bottomCentre({220, 64}, -60), "OK")
        .onClick.add(garage, "CashOKBtnFun", &GarageScreen::CashOKBtnFun);
}

/// The full garage's offer of $100 for a video, and what the player hears afterwards.
void buildFreeCashDialogs(Scene& scene, GameObject& canvas, Ref<VehicleSelection> full,
                          GarageObjects& objects) {
    // The $100 in this text and in the thanks below is fixed wording. It doesn't follow the amount
    // paid out, so a change to the reward means editing both strings.
    objects.freeCashOffer = &dialog(scene, canvas, "FreeCashAd", {600, 340}, "FREE CASH",
                                    "Watch a short video and get $100.");
    GameObject& offer = dialogBox(*objects.freeCashOffer);
    ui::button(scene, &offer, "WatchVideoButton", leftOfPair(130, {230, 64}), "WATCH")
        .onClick.add(full, "showAd", &VehicleSelection::showAd);
    // Declining just hides the offer, so VehicleSelection isn't told; only WATCH calls into it.
    toggles(
        ui::button(scene, &offer, "FreeCashCloseButton", rightOfPair(130, {230, 64}), "NO THANKS"),
        "hide FreeCashAd", *objects.freeCashOffer, false);

    // Both outcomes are built up front and stored. This code doesn't choose between them, and each
    // OK has its own handler on VehicleSelection.
    objects.rewardSuccess = &dialog(scene, canvas, "RewardSuccess", {520, 280}, "THANKS!",
                                    "$100 added to your savings.");
    ui::button(scene, &dialogBox(*objects.rewardSuccess), "RewardSuccessOkButton",
               bottomCentre({200, 60}, -55), "OK")
        .onClick.add(full, "RewardSuccessOk", &VehicleSelection::RewardSuccessOk);
    objects.rewardFail = &dialog(scene, canvas, "RewardFail", {520, 280}, "NO VIDEO",
                                 "No video right now. Try again in a moment.");
    ui::button(scene, &dialogBox(*objects.rewardFail), "RewardFailOkButton",
               bottomCentre({200, 60}, -55), "OK")
        .onClick.add(full, "RewardFailOk", &VehicleSelection::RewardFailOk);
}

}  // namespace

// Fills in the dialog pointers of `objects`, which the caller supplies. The unlock and cash
// dialogs are made for any garage and answer to `garage`, while the free-cash ones need `full`.
void buildGarageDialogs(Scene& scene, GameObject& canvas, Ref<GarageScreen> garage,
                        Ref<VehicleSelection> full, GarageObjects& objects) {
    buildUnlockDialog(scene, canvas, garage, objects);
    buildInsufficientCashDialog(scene, canvas, garage, objects);
    // With an empty `full` the offer, success and failure pointers keep whatever values the caller
    // gave them, so check them before use in a garage without free cash.
    if (full) buildFreeCashDialogs(scene, canvas, full, objects);
}

// Stores two objects: the shade, and the OK button's own object so that it can be reached without
// searching the dialog for it.
void buildLockDialog(Scene& scene, GameObject& canvas, Ref<Levelselection> levels,
                     LevelObjects& objects) {
    objects.lockDialog = &dialog(scene, canvas, "LockDialog", {560, 300}, "LOCKED",
                                 "Finish the level before it to open this one.");
    auto& ok = ui::button(scene, &dialogBox(*objects.lockDialog), "LockDialogOkButton",
                          bottomCentre({200, 60}, -55), "OK");
    ok.onClick.add(levels, "OkButtonClick", &Levelselection::OkButtonClick);
    objects.lockDialogOk = &ok.gameObject();
}

}  // namespace game::menu_parts
