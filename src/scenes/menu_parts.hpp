#pragma once
// The pieces "Mainmenu" is assembled from, one builder file each: the main panel
// (main_menu_panel.cpp), the garage (garage_panel.cpp), the level selection
// (level_selection_panel.cpp) and the dialogs over them (menu_dialogs.cpp); menu_scenes.cpp puts
// them together and wires the screens' fields. Only those files include this header.
//
// Each builder returns the objects that the screens are wired to. The objects are created in
// the order the scene has always had (it decides what is drawn over what, and which of two
// objects of one name a search finds first), so a builder is called where its part stands.

#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "menus/level_selection.hpp"
#include "menus/main_menu.hpp"
#include "menus/vehicle_selection.hpp"
#include "platform/audio/audio_clip.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/mesh_renderer.hpp"
#include "platform/ui/widgets.hpp"
#include "scenes/menu_scenes.hpp"

namespace game::menu_parts {

// --- look ------------------------------------------------------------------------------------

inline const glm::vec4 kBackdrop{0.04f, 0.05f, 0.09f, 0.62f};
inline const glm::vec4 kDialog{0.07f, 0.09f, 0.15f, 0.96f};
inline const glm::vec4 kBar{0.02f, 0.03f, 0.06f, 0.78f};
inline const glm::vec4 kAccent{0.96f, 0.55f, 0.12f, 1.0f};
inline const glm::vec4 kLockShade{0.0f, 0.0f, 0.0f, 0.55f};
inline const glm::vec4 kClear{0.0f};
inline const glm::vec4 kGold{1.0f, 0.84f, 0.25f, 1.0f};

platform::ClipRef clickClip();
platform::ClipRef browseClip();

/// A shape under `parent` at `at`, for the showroom.
platform::MeshRenderer& mesh(platform::Scene& scene, platform::GameObject& parent, std::string name,
                             platform::Primitive shape, glm::vec3 size, glm::vec3 at,
                             glm::vec4 color);

/// Binds a button to showing or hiding an object (plain scene wiring, no game logic).
void toggles(platform::Button& button, std::string what, platform::GameObject& object, bool show);

/// A dialog: a full-screen shade named `name` (hidden) over a box with a title and a text. The
/// buttons go into dialogBox() of it.
platform::GameObject& dialog(platform::Scene& scene, platform::GameObject& canvas, std::string name,
                             glm::vec2 size, std::string title, std::string body);
platform::GameObject& dialogBox(platform::GameObject& dialogShade);

// --- the objects the screens are wired to ----------------------------------------------------

struct MenuObjects {
    platform::GameObject* canvas;
    platform::GameObject* mainPanel;
    platform::GameObject* playButton;
    platform::GameObject* garageDialog;
    platform::GameObject* moreApps;
    platform::GameObject* rateDialog;
    platform::GameObject* exitDialog;
    platform::GameObject* loading;
    platform::Slider* loadingBar;
};

struct GarageObjects {
    platform::GameObject* panel;
    platform::Text* cash;
    platform::Text* price;  // full garage only
    platform::GameObject* priceCaption;
    platform::GameObject* lockedImage;
    platform::GameObject* left;
    platform::GameObject* right;
    platform::GameObject* buy;
    platform::GameObject* unlockDialog;
    platform::GameObject* insufficientCash;
    platform::GameObject* freeCashOffer;  // full garage only
    platform::GameObject* rewardSuccess;
    platform::GameObject* rewardFail;
    std::vector<platform::GameObject*> cards;
    std::vector<platform::GameObject*> bikes;
};

struct LevelObjects {
    platform::GameObject* panel;
    platform::GameObject* back;
    platform::GameObject* lockDialog;
    platform::GameObject* lockDialogOk;
    std::vector<platform::Button*> buttons;
};

// --- builders, in the order the scene calls them ---------------------------------------------

/// The showroom floor and the bikes on show (one inactive slot object each, into
/// `garage.bikes`), and the camera's place and motion over them.
void buildShowroom(platform::Scene& scene, GarageVariant variant, int slots, GarageObjects& garage,
                   platform::GameObject& camera);

/// The showroom camera turns slowly while the garage panel is shown, and stands still otherwise.
void turnShowroomWithGarage(platform::GameObject& camera, GarageObjects& garage);

/// The canvas, the main panel with its buttons, and the play, rate and exit dialogs.
MenuObjects buildMainPanel(platform::Scene& scene, platform::Ref<MainMenu> menu);

/// The garage panel: the bar with the savings, the buttons, the price, a card of figures per
/// bike, and the garage's dialogs. `full` is empty for the compact garage.
GarageObjects buildGaragePanel(platform::Scene& scene, MenuObjects& menu, GarageVariant variant,
                               int slots, platform::Ref<GarageScreen> garage,
                               platform::Ref<VehicleSelection> full);

/// The level selection panel: a button per level and the lock dialog.
LevelObjects buildLevelPanel(platform::Scene& scene, MenuObjects& menu,
                             platform::Ref<Levelselection> levels);

/// The row of level packs under the level grid, and a panel per pack beyond the game's own
/// (pack_panels.cpp); nothing when the game's own are the only pack.
void buildPackChoice(platform::Scene& scene, LevelObjects& levels,
                     platform::Ref<Levelselection> screen);

struct CourseObjects {
    platform::GameObject* panel;
    platform::GameObject* script;
    platform::Text* bicycle;
    std::vector<std::string> bicycleNames;
};

/// The course selection panel, with a button per course level, and its script object
/// (course_selection_panel.cpp).
CourseObjects buildCourseSelection(platform::Scene& scene, MenuObjects& menu);
/// Wires the course selection and the course mode's two ways in (the main panel's and the play
/// dialog's COURSES buttons) once the loading panel exists.
void wireCourseSelection(platform::Scene& scene, const CourseObjects& courses,
                         const MenuObjects& menu, platform::GameObject& mainMenuScript);

/// The loading panel every hand-over of the menu shows; created last so it covers the rest.
void buildLoading(platform::Scene& scene, MenuObjects& menu);

// --- dialogs (menu_dialogs.cpp) --------------------------------------------------------------

/// Where the play button leads: the garage, the levels, or back. It belongs to the main panel.
platform::GameObject& buildPlayDialog(platform::Scene& scene, platform::GameObject& mainPanel,
                                      platform::Ref<MainMenu> menu, platform::Button& play);
platform::GameObject& buildRateDialog(platform::Scene& scene, platform::GameObject& canvas,
                                      platform::Ref<MainMenu> menu);
platform::GameObject& buildExitDialog(platform::Scene& scene, platform::GameObject& canvas,
                                      platform::Ref<MainMenu> menu, platform::Button& quit);
/// Unlock, not enough cash, and (the full garage only) the free-cash offer and its outcomes.
void buildGarageDialogs(platform::Scene& scene, platform::GameObject& canvas,
                        platform::Ref<GarageScreen> garage, platform::Ref<VehicleSelection> full,
                        GarageObjects& objects);
/// The dialog for a level that is not open yet; its OK button into `objects.lockDialogOk`.
void buildLockDialog(platform::Scene& scene, platform::GameObject& canvas,
                     platform::Ref<Levelselection> levels, LevelObjects& objects);

}  // namespace game::menu_parts
