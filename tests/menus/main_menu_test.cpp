// The splash and the main menu: the rate question on every third opening across launches, the
// play button's delay, the exit dialog on the back key, the ads asked for on arrival and the
// interstitial on the way to the garage from the second visit on.

#include "menu_fixture.hpp"
#include "platform/input/input.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/deployment_settings.hpp"
#include "progress/keys.hpp"
#include "services/ads_plugin_script.hpp"

namespace {

using game::AdsPluginScript;
using game::MainMenu;
namespace keys = game::keys;

// Steps the splash and the main menu through time, keys and buttons, then checks dialogs, stored
// counters, opened links and ad requests. Two kinds of state matter: the opening count and the
// rated mark live in the store and outlast a relaunch, while the first-visit flag and the ad
// request count belong to one launch. Tests that cross launches use relaunchIntoMenu; the others
// open the menu once and walk to the panels and back. Delays are mostly checked shortly before and
// shortly after they end.
class MainMenuTest : public menu_testing::MenuTest {};

TEST_F(MainMenuTest, SplashMovesOnToTheMenuAfterFourSeconds) {
    registerGameScenes();
    // The first entry of the build list is the scene a real start begins with. openMenu would skip
    // it, which is why the scenes are registered by hand above.
    ASSERT_TRUE(engine().scenes().switchNow(engine().scenes().buildList().front()));
    seconds(3.9);
    EXPECT_NE(engine().scenes().activeName(), game::scenes::kMainmenu);
    seconds(0.3);
    EXPECT_EQ(engine().scenes().activeName(), game::scenes::kMainmenu);
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_EQ(log_.errors(), 0);
}

TEST_F(MainMenuTest, RateDialogOnEveryThirdOpeningAcrossLaunches) {
    // The stored value is the number of the next opening: the first leaves 2 and the seventh
    // leaves 8. The dialog therefore shows at 3 and 6.
    for (int opening = 1; opening <= 7; ++opening) {
        SCOPED_TRACE("opening " + std::to_string(opening));
        relaunchIntoMenu();
        EXPECT_EQ(shown("RateUsDialog"), opening % 3 == 0);
        EXPECT_EQ(stored(keys::kShowRateDialog), opening + 1);
    }
}

// Returning from a panel raises the same counter as loading the scene, so a single launch can
// reach the third opening.
TEST_F(MainMenuTest, ComingBackFromThePanelsCountsAsAnOpening) {
    openMenu();  // opening 1
    goToLevels();
    press("LevelBackButton");
    seconds(1.1);  // opening 2
    ASSERT_TRUE(shown("MainMenuPanel"));
    EXPECT_FALSE(shown("RateUsDialog"));
    goToGarage();
    press("GarageBackButton");
    seconds(1.1);  // opening 3
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_TRUE(shown("RateUsDialog"));
    EXPECT_EQ(stored(keys::kShowRateDialog), 4);
}

TEST_F(MainMenuTest, RatingOnceSilencesTheQuestionForGood) {
    // Makes the coming opening the third, so the question appears at once.
    store().setInt(keys::kShowRateDialog, 3);
    openMenu();
    ASSERT_TRUE(shown("RateUsDialog"));
    press("RateNowButton");
    EXPECT_EQ(stored(keys::kAlreadyRated), 1);
    EXPECT_FALSE(shown("RateUsDialog"));
    // back() on an empty list is undefined, so the test must stop here if no link was opened.
    ASSERT_FALSE(engine().app().openedLinks().empty());
    EXPECT_EQ(engine().app().openedLinks().back(), game::deploymentSettings().storePage);
    // Every later opening that would have asked, including after relaunches, stays quiet.
    for (int launch = 0; launch < 6; ++launch) {
        relaunchIntoMenu();
        EXPECT_FALSE(shown("RateUsDialog")) << "count " << stored(keys::kShowRateDialog) - 1;
    }
}

TEST_F(MainMenuTest, PlayButtonAppearsFourSecondsAfterTheFirstFrame) {
    openMenu();
    EXPECT_FALSE(shown("PlayButton"));
    // openMenu has run the first frame, so the delay is already counting: the button is still
    // missing at 3.8 s and there at 4.1 s.
    seconds(3.8);
    EXPECT_FALSE(shown("PlayButton"));
    seconds(0.3);
    ASSERT_TRUE(shown("PlayButton"));
    press("PlayButton");
    EXPECT_TRUE(shown("GarageDialogue"));
    press("DialogMenuButton");
    seconds(4.1);
    EXPECT_FALSE(shown("GarageDialogue"));
    EXPECT_TRUE(shown("MainMenuPanel"));
}

TEST_F(MainMenuTest, HeldBackKeyKeepsTheExitDialogUp) {
    openMenu();
    engine().input().setKey("escape", true);
    // The menu looks at whether the key is down, not at the moment it goes down, so closing the
    // dialog lasts only once the key is released.
    frames(1);
    ASSERT_TRUE(shown("ExitDialog"));
    press("ExitNoButton");
    frames(1);
    EXPECT_TRUE(shown("ExitDialog")) << "still held: the dialog comes straight back";
    engine().input().setKey("escape", false);
    frames(1);
    press("ExitNoButton");
    frames(1);
    EXPECT_FALSE(shown("ExitDialog"));
    EXPECT_FALSE(engine().app().quitRequested());

    // The quit button opens the same dialog as the back key. Yes only asks the application to
    // quit, so the test can go on and read the request.
    press("QuitButton");
    press("ExitYesButton");
    EXPECT_TRUE(engine().app().quitRequested());
}

TEST_F(MainMenuTest, ArrivalAsksForEveryAdAndShowsTheBanner) {
    // Must be set before the menu opens, since arriving there sends the requests. The 0.3 s below
    // then leaves ample time for loads of 0.1 s.
    sdk().settings.loadDelaySeconds = 0.1;
    openMenu();
    seconds(0.3);
    EXPECT_TRUE(sdk().bannerVisible());
    EXPECT_TRUE(sdk().interstitialLoaded());
    EXPECT_TRUE(sdk().rewardedLoaded());
    EXPECT_TRUE(log_.contains("Ads", "second network: interstitial cached at Default"));
    EXPECT_EQ(engine().time().timeScale(), 1.0f);
}

TEST_F(MainMenuTest, GarageInterstitialFromTheSecondVisitOfALaunch) {
    openMenu();
    ASSERT_TRUE(AdsPluginScript::instance);
    // Counts requests instead of shown ads, so the result does not depend on whether an ad had
    // loaded in time.
    const auto requests = [] { return AdsPluginScript::instance->interstitialRequests(); };
    goToGarage();
    EXPECT_EQ(requests(), 0) << "the first visit after launch shows none";
    // A static flag, set by the first visit. It survives the scene reload below, and a relaunch
    // has to clear it, or the last check would find one request.
    EXPECT_TRUE(MainMenu::isfirsttimeplay);
    press("GarageBackButton");
    seconds(1.1);
    goToGarage();
    EXPECT_EQ(requests(), 1);

    // Back from a level the process is the same: still an interstitial.
    engine().scenes().loadScene(game::scenes::kMainmenu);
    // Lets the requested scene change happen before the garage button is pressed.
    frames(2);
    goToGarage();
    EXPECT_EQ(requests(), 2);

    // A new launch starts interstitial-free again.
    relaunchIntoMenu();
    goToGarage();
    EXPECT_EQ(AdsPluginScript::instance->interstitialRequests(), 0);
}

// With the local SDK really loading and showing: the interstitial shown on the second visit
// closes, the facade loads the next one at once, so the third visit has one to show too.
TEST_F(MainMenuTest, GarageVisitsOneTwoThreeWithInterstitialsThatReload) {
    // Loads take 0.2 s, while a visit with its way back takes over 5 s, so the next interstitial
    // is ready each time.
    sdk().settings.loadDelaySeconds = 0.2;
    openMenu();
    seconds(0.5);
    const auto shown = [&] { return sdk().shownCount(platform::AdKind::Interstitial); };
    for (int visit = 1; visit <= 3; ++visit) {
        SCOPED_TRACE("visit " + std::to_string(visit));
        goToGarage();
        // The total after visits 1, 2 and 3 is 0, 1 and 2.
        EXPECT_EQ(shown(), visit - 1) << "none on the first visit, one on each later one";
        EXPECT_FALSE(sdk().fullScreenAd()) << "headless, the shown ad has closed itself";
        press("GarageBackButton");
        seconds(1.1);
    }
    EXPECT_FALSE(log_.contains("Ads", "Interstitial is not ready yet"));
    // One close per shown ad. The reload hangs on this event, so a missing one would leave the
    // third visit without an ad.
    EXPECT_EQ(log_.count("HandleInterstitialClosed event received"), 2);
}

TEST_F(MainMenuTest, LinksComeFromTheSettings) {
    openMenu();
    const auto& settings = game::deploymentSettings();
    ASSERT_FALSE(settings.developerPage.empty());
    press("MoreGamesButton");
    press("FacebookButton");
    const auto& links = engine().app().openedLinks();
    // The links are read by position below, so the number must be right first; they come in the
    // order of the presses.
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0], settings.developerPage);
    EXPECT_EQ(links[1], settings.socialPage);
    EXPECT_EQ(log_.errors(), 0) << "every link is one the opener accepts";
}

TEST_F(MainMenuTest, LevelSelectionHidesTheMoreGamesStripForTheVisit) {
    openMenu();
    ASSERT_TRUE(shown("MoreAppsPanel"));
    goToLevels();
    EXPECT_FALSE(shown("MainMenuPanel"));
    EXPECT_FALSE(shown("MainMenuScript"));
    EXPECT_FALSE(shown("MoreAppsPanel"));
    EXPECT_FALSE(shown("Loading"));
}

TEST_F(MainMenuTest, PlayDialogGoesWithTheMainPanelAndTheGarageStaysUsable) {
    openMenu();
    // PLAY comes up four seconds after the first frame and cannot be pressed earlier.
    seconds(4.1);
    press("PlayButton");
    ASSERT_TRUE(shown("GarageDialogue"));
    press("DialogGarageButton");
    seconds(4.1);
    ASSERT_TRUE(shown("VehicleSelectionPanel"));
    EXPECT_FALSE(shown("GarageDialogue")) << "the dialog must not sit over the garage";
    EXPECT_FALSE(shown("DialogMissionButton"));
    EXPECT_FALSE(shown("Loading"));

    press("GarageBackButton");
    seconds(1.1);
    EXPECT_TRUE(shown("MainMenuPanel"));
    EXPECT_FALSE(shown("Loading"));
    // The garage was reached through the play dialog this time, and the main menu must still react
    // to its key after the way back.
    engine().input().setKey("escape", true);
    frames(1);
    EXPECT_TRUE(shown("ExitDialog")) << "the back key works again on the main menu";
    engine().input().setKey("escape", false);
    EXPECT_EQ(log_.errors(), 0);
}

// The main panel gathers buttons from several builders (the menu, the records, the services):
// none may sit on another, in either garage's menu, once PLAY has come up.
TEST_F(MainMenuTest, NoTwoButtonsOfTheMainPanelOverlap) {
    for (auto variant : {game::GarageVariant::Full, game::GarageVariant::Compact}) {
        openMenu(variant);
        // Past the four seconds, so that PLAY is among the buttons compared.
        seconds(4.5);
        std::vector<const platform::Button*> buttons;
        // Walks the panel's tree with a stack of objects still to visit.
        std::vector<platform::Transform*> open{&engine().find("MainMenuPanel")->transform()};
        while (!open.empty()) {
            platform::Transform* t = open.back();
            open.pop_back();
            // An inactive object is dropped with everything below it, so buttons in closed dialogs
            // do not count as overlapping.
            if (!t->gameObject().activeInHierarchy()) continue;
            if (auto* b = t->gameObject().getComponent<platform::Button>()) buttons.push_back(b);
            for (platform::Transform* c : t->children()) open.push_back(c);
        }
        // Without a minimum, a walk that found no buttons would pass with nothing compared.
        ASSERT_GE(buttons.size(), 8u);
        for (std::size_t i = 0; i < buttons.size(); ++i)
            for (std::size_t j = i + 1; j < buttons.size(); ++j) {
                // A rectangle holds its corner in x and y and its size in z and w.
                const glm::vec4 a = buttons[i]->canvasRect(), b = buttons[j]->canvasRect();
                // Two rectangles are apart when one ends before the other begins on either axis.
                // Touching edges are allowed: x 0 with width 100 ends at 100, and a neighbour
                // starting at 100 is apart.
                const bool apart =
                    a.x + a.z <= b.x || b.x + b.z <= a.x || a.y + a.w <= b.y || b.y + b.w <= a.y;
                EXPECT_TRUE(apart) << buttons[i]->gameObject().name << " overlaps "
                                   << buttons[j]->gameObject().name;
            }
    }
}

}  // namespace
