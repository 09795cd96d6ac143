/*
 * Turns button presses into panel switches: the navigation buttons play the click, raise the
 * loading panel and start a sequence that swaps panels once its wait is over. The state of the
 * rate question lives in the progress store and is read anew each time the object is enabled, so
 * it carries over between visits. The exit dialog is raised by polling the back key in update and
 * lowered by the No button.
 */
#include "menus/main_menu.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/input/input.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/counters.hpp"
#include "progress/deployment_settings.hpp"
#include "progress/keys.hpp"
#include "services/ads_plugin_script.hpp"

namespace game {

using platform::engine;
using platform::Sequence;
using platform::wait;

bool MainMenu::isfirsttimeplay = false;

void MainMenu::awake() {
    if (auto* camera = engine().findWithTag("MainCamera"))
        maincamera = platform::Ref(camera->getComponent<platform::Camera>());
    engine().app().sleepTimeout = platform::Application::kNeverSleep;
}

void MainMenu::start() {
    // The ads are requests: the menu never waits for them.
    if (auto* ads = AdsPluginScript::instance.get()) {
        ads->RequestBanner();
        ads->RequestChartboost();
        ads->RequestInterstitial();
        ads->CreateAndLoadRewardedAd();
        ads->ShowBanner();
    } else {
        platform::log::warn("Menu", "no ads facade loaded; no ads on the main menu this visit");
    }
    // Comes before the sequence below because its wait runs on game time: with a scale of 0 left
    // over from elsewhere, the play button would not appear.
    engine().time().setTimeScale(1.0f);
    startSequence(BtnPlayWait());
}

// The count is tested before it is raised: a stored 3 asks the question and becomes 4, then 4 and
// 5 pass quietly and 6 asks again. It goes up on each opening, rated or not.
void MainMenu::onEnable() {
    auto& store = engine().store();
    const int opening = store.getInt(keys::kShowRateDialog, keys::kShowRateDialogDefault);
    const int rated = store.getInt(keys::kAlreadyRated);
    if (rated == 1)
        RateUsDialog->setActive(false);
    else if (rated == 0 && opening % kRateEvery == 0)
        ShowRateDialog();
    store.setInt(keys::kShowRateDialog, saturatingAdd(opening, 1));
}

void MainMenu::update() {
    // The phone's back key arrives as escape; the dialog stays up while it is held.
    if (engine().input().getKey("escape")) exitdialoge->setActive(true);
}

Sequence MainMenu::BtnPlayWait() {
    co_await wait(kPlayButtonDelay);
    TabPlayBtn->setActive(true);
}

void MainMenu::playClickSound() {
    platform::playOneShotOn(*this, click, platform::AudioChannel::Interface);
}

void MainMenu::ShowRateDialog() {
    RateUsDialog->setActive(true);
}

void MainMenu::RateUsButton() {
    // Opening the store page counts as having rated, whatever the player does there; from now on
    // onEnable hides the dialog.
    engine().store().setInt(keys::kAlreadyRated, 1);
    playClickSound();
    engine().app().openURL(deploymentSettings().storePage);
    RateUsDialog->setActive(false);
}

void MainMenu::MoreApssFun() {
    playClickSound();
    engine().app().openURL(deploymentSettings().developerPage);
}

void MainMenu::facebook() {
    engine().app().openURL(deploymentSettings().socialPage);
}

void MainMenu::ExitDialogYesButton() {
    playClickSound();
    engine().app().quit();
}

void MainMenu::ExitDialogNoButton() {
    playClickSound();
    exitdialoge->setActive(false);
}

void MainMenu::GotoGarage() {
    playClickSound();
    // The flag is tested before it is set; the other way round, the first visit would ask for an
    // interstitial too.
    if (isfirsttimeplay) requestInterstitial();
    isfirsttimeplay = true;
    Loading->setActive(true);
    startSequence(toGarage());
}

void MainMenu::MissionModBtn() {
    playClickSound();
    Loading->setActive(true);
    startSequence(toLevelSelection());
}

void MainMenu::MenuTabFun() {
    playClickSound();
    Loading->setActive(true);
    startSequence(toMainPanel());
}

// Each switch below hides this component's own object part-way; the step still runs to its end.
Sequence MainMenu::toGarage() {
    co_await wait(kPanelSwitchSeconds);
    VehicleSelction->setActive(true);
    vehicleselectionscript->setActive(true);
    mainmenuscript->setActive(false);
    MainMenupanel->setActive(false);
    Loading->setActive(false);
}

Sequence MainMenu::toLevelSelection() {
    co_await wait(kPanelSwitchSeconds);
    Loading->setActive(false);
    MainMenupanel->setActive(false);
    GarageDialogue->setActive(false);
    MoreApPanel->setActive(false);
    mainmenuscript->setActive(false);
    LevelSelectionPanel->setActive(true);
    LevelSelectionScript->setActive(true);
}

// Leaves mainmenuscript alone, unlike the two switches above, so this return does not switch the
// script object on again and add to the rating count.
Sequence MainMenu::toMainPanel() {
    co_await wait(kPanelSwitchSeconds);
    GarageDialogue->setActive(false);
    Loading->setActive(false);
    MainMenupanel->setActive(true);
}

}  // namespace game
