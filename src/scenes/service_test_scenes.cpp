/*
 * Builds three developer scenes on a shared base: the common objects, a canvas and a backdrop.
 * Each scene puts its service components on objects of their own beside the canvas, or on the
 * native ad panel. Buttons hold references to those components, so a click goes straight to a
 * service method; the menu button alone goes to the scene manager instead.
 */
#include "scenes/service_test_scenes.hpp"

// Sections: what the three scenes share, "DialogTest", "AdsTest", "Test" (its buttons, its
// native ad panel).

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "progress/scene_names.hpp"
#include "scenes/common_objects.hpp"
#include "scenes/ui_builder.hpp"
#include "services/demo_scene.hpp"
#include "services/gui_manager.hpp"
#include "services/native_ads_script.hpp"
#include "services/share_and_rate.hpp"
#include "services/social_manager.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

const glm::vec4 kBackdrop{0.05f, 0.06f, 0.10f, 1.0f};
const glm::vec4 kPanel{0.10f, 0.12f, 0.20f, 1.0f};

/// The facade and the dialog binding, a canvas and a plain backdrop.
GameObject& testCanvas(Scene& scene) {
    addCommonObjects(scene);
    GameObject& canvas = scene.createObject("Canvas");
    ui::panel(scene, &canvas, "Backdrop", {.size = {1280, 720}}, kBackdrop);
    return canvas;
}

}  // namespace

// --- "DialogTest" -----------------------------------------------------------------------------

void buildDialogTestScene(Scene& scene) {
    // The returned canvas goes unused here: the dialog manager gets an object of its own with no
    // parent.
    testCanvas(scene);
    scene.createObject("GuiManager").addComponent<GuiManager>();
}

// --- "AdsTest" --------------------------------------------------------------------------------

void buildAdsTestScene(Scene& scene) {
    GameObject& canvas = testCanvas(scene);
    // On the 1280 x 720 canvas the shares below come to 0.55 x 1280 = 704 and 0.75 x 720 = 540 for
    // the corner, and 0.35 x 1280 = 448 and 0.15 x 720 = 108 for the size.
    auto& demo = scene.createObject("DemoScene").addComponent<DemoScene>();
    // The panel's free place: the right column's last row (55 % across, 75 % down, 35 % x 15 %).
    ui::button(
        scene, &canvas, "RectangleButton",
        {.anchor = {0.0f, 0.0f}, .offset = {704, 540}, .size = {448, 108}, .pivot = {0.0f, 0.0f}},
        "Request\nRectangle")
        .onClick.add(Ref<DemoScene>(demo), "ShowRectangleAd", &DemoScene::ShowRectangleAd);
}

// --- "Test" -----------------------------------------------------------------------------------

namespace {

// The name is the object's name and, in the social column, the label of the click listener as
// well.
struct TestButton {
    const char* name;
    const char* caption;
};

/// A column of buttons from the top left of `parent`, 70 pixels apart.
platform::Button& columnButton(Scene& scene, GameObject& parent, float x, int row,
                               const TestButton& b) {
    // Anchor and pivot are both the top left, so the offset is the button's own corner. Row 0
    // starts at y 120 and row 6 at 120 + 6 x 70 = 540; a height of 58 leaves 12 pixels between
    // rows.
    return ui::button(scene, &parent, b.name,
                      {.anchor = {0.0f, 0.0f},
                       .offset = {x, 120.0f + 70.0f * static_cast<float>(row)},
                       .size = {300, 58},
                       .pivot = {0.0f, 0.0f}},
                      b.caption);
}

// One table drives the whole column: the operations share a single member pointer type, so the
// loop can wire them all the same way, and a further button takes one more entry.
void buildSocialButtons(Scene& scene, GameObject& canvas) {
    auto& manager = scene.createObject("SocialManager").addComponent<Manager>();
    const Ref<Manager> m(manager);
    using Op = void (Manager::*)();
    const std::pair<TestButton, Op> buttons[] = {
        {{"AchievementsButton", "ACHIEVEMENTS"}, &Manager::ShowAchievement},
        {{"LeaderboardButton", "LEADERBOARD"}, &Manager::ShowLeaderBoard},
        {{"UnlockCarButton", "UNLOCK: CAR"}, &Manager::unlockachievment},
        {{"UnlockFinishButton", "UNLOCK: FINISH"}, &Manager::unlockachievment1},
        {{"UnlockLevelButton", "UNLOCK: LEVEL 1"}, &Manager::unlockachievment2},
        {{"PostScoreButton", "POST SCORE"}, &Manager::PostScore},
        {{"SwitchSceneButton", "SWITCH SCENE"}, &Manager::SwitchScene},
    };
    // Rows follow the table's order, so the seven entries fill rows 0 to 6 and moving an entry
    // moves its button.
    int row = 0;
    for (const auto& [b, op] : buttons)
        columnButton(scene, canvas, 40, row++, b).onClick.add(m, b.name, op);
}

// The second column starts at x 370, 30 pixels right of the first, which spans 40 to 340.
void buildShareButtons(Scene& scene, GameObject& canvas) {
    auto& share = scene.createObject("ShareAndRate").addComponent<ShareAndRate>();
    const Ref<ShareAndRate> s(share);
    columnButton(scene, canvas, 370, 0, {"ShareButton", "SHARE"})
        .onClick.add(s, "OnAndroidTextSharingClick", &ShareAndRate::OnAndroidTextSharingClick);
    columnButton(scene, canvas, 370, 1, {"ShareIosButton", "SHARE (iOS)"})
        .onClick.add(s, "OniOSTextSharingClick", &ShareAndRate::OniOSTextSharingClick);
    columnButton(scene, canvas, 370, 2, {"RateUsButton", "RATE US"})
        .onClick.add(s, "RateUs", &ShareAndRate::RateUs);
    // Row 6 skips three places, which sets the way out apart from the share actions and level with
    // the last social button.
    columnButton(scene, canvas, 370, 6, {"MenuButton", "MAIN MENU"})
        .onClick.add("back to the main menu",
                     [] { platform::engine().scenes().loadScene(scenes::kMainmenu); });
}

/// The native ad panel: faint until an ad fills it.
void buildNativeAdPanel(Scene& scene, GameObject& canvas) {
    // Pinned by its top right corner, 40 pixels in from the canvas's right edge. On a 1280 wide
    // canvas it spans x 740 to 1240, clear of the share column that ends at 670.
    GameObject& panel = ui::panel(
        scene, &canvas, "NativeAdPanel",
        {.anchor = {1.0f, 0.0f}, .offset = {-40, 120}, .size = {500, 300}, .pivot = {1.0f, 0.0f}},
        kPanel);
    auto& group = panel.addComponent<platform::CanvasGroup>();
    group.alpha = 0.3f;
    // ui::panel returns the object while the script wants the Image on it. The dereference relies
    // on ui::panel having put that component there.
    auto image = [&](const char* name, ui::Place place) -> platform::Image& {
        return *ui::panel(scene, &panel, name, place, glm::vec4(1.0f))
                    .getComponent<platform::Image>();
    };
    auto text = [&](const char* name, ui::Place place, float size) -> platform::Text& {
        return ui::label(scene, &panel, name, place, "", size);
    };
    // The script sits on the panel and learns its targets only through the fields set here; a
    // widget left out of these assignments would stay unknown to it. The places are relative to
    // the panel: the icon ends at x 116, so the headline and the advertiser start at 136.
    auto& script = panel.addComponent<NativeAdsScript>();
    script.nativeAdCanvas = group;
    script.nativeAdIconImage = image(
        "NativeAdIcon", {.anchor = {0, 0}, .offset = {20, 20}, .size = {96, 96}, .pivot = {0, 0}});
    script.nativeAdChoicesAdImage =
        image("NativeAdChoices",
              {.anchor = {1, 0}, .offset = {-8, 8}, .size = {20, 20}, .pivot = {1, 0}});
    script.nativeAdHeadingText =
        text("NativeAdHeadline",
             {.anchor = {0, 0}, .offset = {136, 30}, .size = {340, 40}, .pivot = {0, 0}}, 28);
    script.nativeAdAdvertiserText =
        text("NativeAdAdvertiser",
             {.anchor = {0, 0}, .offset = {136, 76}, .size = {340, 30}, .pivot = {0, 0}}, 20);
    script.nativeAdBodyText =
        text("NativeAdBody",
             {.anchor = {0, 0}, .offset = {20, 140}, .size = {460, 80}, .pivot = {0, 0}}, 22);
    // Hung from the bottom edge: in the 300 high panel it spans y 250 to 280, below the body text
    // that ends at 220.
    script.nativeAdStoreText =
        text("NativeAdStore",
             {.anchor = {0, 1}, .offset = {20, -50}, .size = {460, 30}, .pivot = {0, 0}}, 18);
}

}  // namespace

// The three parts share nothing but the canvas, so none depends on what another has made.
void buildServicesTestScene(Scene& scene) {
    GameObject& canvas = testCanvas(scene);
    ui::label(scene, &canvas, "TestTitle",
              {.anchor = {0.5f, 0.0f}, .offset = {0, 60}, .size = {1000, 70}}, "SERVICES TEST",
              48.0f);
    buildSocialButtons(scene, canvas);
    buildShareButtons(scene, canvas);
    buildNativeAdPanel(scene, canvas);
}

}  // namespace game
