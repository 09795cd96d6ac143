/*
 * Runs the garage around one index, activeObjectIdx, which browsing moves and the frame update
 * turns into arrows, lock state and price. setLocks works out isLocked anew each frame, and Next
 * acts on it: a locked slot leads to the dialogs, an open one to a timed sequence that stores the
 * vehicle number and switches panels. A purchase goes from showDialogs through the Yes button to
 * unlockFunction, which reads price, ownership and cash again. The base class owns these steps and
 * asks the variant for slot counts and prices.
 */
#include "menus/vehicle_selection.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene_array.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/counters.hpp"
#include "progress/keys.hpp"
#include "services/ads_plugin_script.hpp"

namespace game {

using platform::engine;
using platform::Sequence;

// --- both variants ---------------------------------------------------------------------------

std::string GarageScreen::cashText(int total) {
    return " $ " + std::to_string(total);
}

// Slots count from 0 and keys from 1, so slot 4 has the key numbered 5. The lock reads and writes
// in this garage share this mapping, which keeps them in step.
std::string GarageScreen::unlockKey(int slot) {
    return keys::kVehiclePrefix + std::to_string(slot + 1);
}

void GarageScreen::awake() {
    if (auto* camera = engine().findWithTag("MainCamera"))
        mainCamera = platform::Ref(camera->getComponent<platform::Camera>());
}

void GarageScreen::writeCash() {
    totalEarningTxt->text = cashText(engine().store().getInt(keys::kTotalEarning));
}

// Storing 1 over a 1 changes nothing, so reopening is harmless, and keys from forcedOpenSlots()
// upward keep their stored value. The full garage opens slots 0 to 4 this way, the compact one
// slot 0 alone.
void GarageScreen::onEnable() {
    writeCash();
    isLocked = false;
    engine().store().transaction([&](platform::ProgressStore::Batch& b) {
        for (int slot = 0; slot < forcedOpenSlots(); ++slot) b.setInt(unlockKey(slot), 1);
    });
}

void GarageScreen::start() {
    // Without it the garage would open on an empty floor until the player browses.
    platform::sceneAt(vehicleList, activeObjectIdx, "vehicleList")->setActive(true);
}

void GarageScreen::update() {
    writeCash();
    setLeftRightButtons(activeObjectIdx, 0, static_cast<int>(vehicleList.size()) - 1);
    setLocks();
    perFrame();
}

// With eight bikes the range is 0 to 7: slot 0 hides the left button, slot 7 the right one, and
// slots between show both.
void GarageScreen::setLeftRightButtons(int number, int min, int max) {
    if (number != min && number != max) {
        leftButton->setActive(true);
        rightButton->setActive(true);
    }
    if (number == min) {
        leftButton->setActive(false);
        rightButton->setActive(true);
    }
    // Checked last, so a single slot (min == max) leaves only the left button shown.
    if (number == max) {
        rightButton->setActive(false);
        leftButton->setActive(true);
    }
}

// Starts from open and locks only when the slot has a key and that key reads 0. A slot past the
// keyed range, such as slot 5 with five keys, therefore counts as open and offers nothing to buy.
void GarageScreen::setLocks() {
    buyBtn->setActive(false);
    lockedImage->setActive(false);
    isLocked = false;
    if (activeObjectIdx >= 0 && activeObjectIdx < keyedSlots() &&
        engine().store().getInt(unlockKey(activeObjectIdx)) == 0) {
        buyBtn->setActive(true);
        lockedImage->setActive(true);
        isLocked = true;
    }
}

// One index walks both lists, so Car_Specs needs an entry for each entry of mlist.
void GarageScreen::setAllGameObjectFalse(std::vector<ObjectRef>& mlist) {
    for (std::size_t i = 0; i < mlist.size(); ++i) {
        mlist[i]->setActive(false);
        platform::sceneAt(Car_Specs, static_cast<long long>(i), "Car_Specs")->setActive(false);
    }
}

void GarageScreen::setGameObjectActive(std::vector<ObjectRef>& mlist, int n) {
    platform::sceneAt(Car_Specs, n, "Car_Specs")->setActive(true);
    platform::sceneAt(mlist, n, "vehicleList")->setActive(true);
}

// Wraps at both ends: with eight slots, a step left from 0 gives -1 and lands on 7, a step right
// from 7 gives 8 and lands on 0. Everything is hidden before the new slot is shown, so one bike
// and its specs remain. afterBrowse comes last because it needs the new index. The list must hold
// at least one bike.
void GarageScreen::browse(int step) {
    SettingsClickSound();
    const int slots = static_cast<int>(vehicleList.size());
    activeObjectIdx += step;
    if (activeObjectIdx < 0) activeObjectIdx = slots - 1;
    if (activeObjectIdx >= slots) activeObjectIdx = 0;
    setAllGameObjectFalse(vehicleList);
    setGameObjectActive(vehicleList, activeObjectIdx);
    afterBrowse();
}

void GarageScreen::LeftFun() {
    browse(-1);
}
void GarageScreen::RightFun() {
    browse(+1);
}

// The price is tested before it is dereferenced, as slot 0 has none. A slot without a price, or
// one already owned, ends at the cash dialog like one that costs too much.
void GarageScreen::showDialogs() {
    const auto cost = priceOf(activeObjectIdx);
    auto& store = engine().store();
    // Strictly more cash than the price opens the unlock question; exactly the price does not.
    if (cost && store.getInt(keys::kTotalEarning) > *cost &&
        store.getInt(unlockKey(activeObjectIdx)) == 0)
        unlockDialog->setActive(true);
    else
        insuficientCash->setActive(true);
}

// Buys the bike on show when Yes is pressed, which may not be the one the dialog was opened for,
// so nothing is carried over from showDialogs. Each failed check returns before anything is
// written.
void GarageScreen::unlockFunction() {
    const auto cost = priceOf(activeObjectIdx);
    if (!cost) return;
    auto& store = engine().store();
    const std::string key = unlockKey(activeObjectIdx);
    // The dialogs do not block browsing: a Yes pressed after browsing on to an owned bike must
    // not charge for it again.
    if (store.getInt(key) != 0) return;
    const int total = store.getInt(keys::kTotalEarning);
    // Keeps the stored total from going below zero. Cash equal to the price passes here: 500
    // against a price of 500 leaves 0.
    if (total < *cost) return;
    // The money and the bike go together: a purchase saved by halves would take the money and
    // leave the bike locked.
    store.transaction([&](platform::ProgressStore::Batch& b) {
        b.setInt(keys::kTotalEarning, saturatingSub(total, *cost));
        b.setInt(key, 1);
    });
    platform::log::info("Menu", "bought vehicle {} for {} in the garage", activeObjectIdx + 1,
                        *cost);
}

void GarageScreen::UnlockYesFun() {
    playClickSound();
    unlockFunction();
    // Closes whether or not the purchase went through.
    unlockDialog->setActive(false);
}

void GarageScreen::UnlockNoBtn() {
    playClickSound();
    unlockDialog->setActive(false);
}

void GarageScreen::CashOKBtnFun() {
    playClickSound();
    insuficientCash->setActive(false);
}

void GarageScreen::GiveReward() {
    auto& store = engine().store();
    store.setInt(keys::kTotalEarning, saturatingAdd(store.getInt(keys::kTotalEarning), kFreeCash));
}

void GarageScreen::playClickSound() {
    platform::playOneShotOn(*this, click, platform::AudioChannel::Interface);
}
void GarageScreen::SettingsClickSound() {
    platform::playOneShotOn(*this, SettingsClick, platform::AudioChannel::Interface);
}

// Browsing leaves only the model at activeObjectIdx on, so running up to and including that slot
// reaches it.
void GarageScreen::hideModelsUpToShown() {
    for (int i = 0; i <= activeObjectIdx; ++i)
        platform::sceneAt(vehicleList, i, "vehicleList")->setActive(false);
}

void GarageScreen::handOverToLevelSelection() {
    // Stored before the switches, so whatever they wake already finds the new choice; slot 2 is
    // stored as vehicle 3.
    engine().store().setInt(keys::kVehicle, activeObjectIdx + 1);
    mainMenuScript->setActive(false);
    vehicleSelectionScript->setActive(false);  // this object: the step still runs to its end
    levelSelectionScript->setActive(true);
    vehcicleselectionPanel->setActive(false);
    levelSelectionPanel->setActive(true);
}

// --- the full garage -------------------------------------------------------------------------

platform::Ref<VehicleSelection> VehicleSelection::instance;

void VehicleSelection::awake() {
    instance = *this;
    // The override replaces the base version, so without this call the camera would not be looked
    // up.
    GarageScreen::awake();
}

void VehicleSelection::onEnable() {
    // Must run first, because it stores the keys that writePrice reads; reversed, a first opening
    // would label slot 0 with a price.
    GarageScreen::onEnable();
    writePrice();  // the label is right from the first frame the garage is seen
}

void VehicleSelection::start() {
    if (auto* ads = AdsPluginScript::instance.get())
        ads->RequestChartboost();
    else
        platform::log::warn("Menu", "no ads facade loaded in the garage");
    GarageScreen::start();
}

std::optional<int> VehicleSelection::priceOf(int slot) const {
    // Slot 0 is the bike everyone owns; slots 1 to 7 carry the prices of vehicles 2 to 8.
    const int prices[] = {Vehicle2Price, Vehicle3Price, Vehicle4Price, Vehicle5Price,
                          Vehicle6Price, Vehicle7Price, Vehicle8Price};
    // Keeps the index below within 0 to 6: slot 1 reads Vehicle2Price, slot 7 reads Vehicle8Price.
    if (slot < 1 || slot > 7) return std::nullopt;
    return prices[slot - 1];
}

void VehicleSelection::afterBrowse() {
    writePrice();
}

void VehicleSelection::writePrice() {
    // A bike you own has no price to show; one bought a moment ago reads as owned next frame.
    const bool owned = activeObjectIdx < 0 || activeObjectIdx >= keyedSlots() ||
                       engine().store().getInt(unlockKey(activeObjectIdx)) != 0;
    if (priceCaption) priceCaption->setActive(!owned);
    // The figure shown comes from vehiclepricetext, indexed from slot 0, while unlockFunction
    // charges what priceOf returns. The two are separate scene values, so a price change has to be
    // made in both.
    price->text = owned ? kOwned
                        : std::to_string(platform::sceneAt(vehiclepricetext, activeObjectIdx,
                                                           "vehiclepricetext"));
}

void VehicleSelection::perFrame() {
    writePrice();
    // The bar gains 1 per frame, not per second: at 60 frames a second, a 1-s hand-over moves it
    // by about 60.
    if (check) loadingbar->setValue(loadingbar->value() + 1.0f);
}

void VehicleSelection::NextBtnFun() {
    // The ad and the checkpoint reset come before the lock test, so a press on a locked bike
    // triggers both as well.
    if (auto* ads = AdsPluginScript::instance.get()) ads->ShowChartBoost();
    playClickSound();
    engine().store().setInt(keys::kCheckPoint, 0);
    if (isLocked) {
        showDialogs();
        return;
    }
    hideModelsUpToShown();
    loading->setActive(true);
    check = true;
    startSequence(waitforNext());
}

Sequence VehicleSelection::waitforNext() {
    co_await platform::wait(kHandOverSeconds);
    loading->setActive(false);
    // Stops the bar; left true, it would go on filling the next time the garage is open.
    check = false;
    handOverToLevelSelection();
}

// Stores no vehicle, so the choice saved by the last Next stands.
void VehicleSelection::BackButtonFun() {
    playClickSound();
    loading->setActive(true);
    check = true;
    startSequence(waitforback());
}

Sequence VehicleSelection::waitforback() {
    co_await platform::wait(kHandOverSeconds);
    vehcicleselectionPanel->setActive(false);
    vehicleSelectionScript->setActive(false);  // this object: the step still runs to its end
    mainMenuScript->setActive(true);
    mainMenuPanel->setActive(true);
    loading->setActive(false);
    check = false;
}

void VehicleSelection::FreeCashBtnFun() {
    FreeCashAd->setActive(true);
}

void VehicleSelection::showAd() {
    playClickSound();
    if (auto* ads = AdsPluginScript::instance.get())
        ads->ShowRewardedAd();
    else
        platform::log::warn("Menu", "no ads facade loaded in the garage; no video");
    FreeCashAd->setActive(false);
    // Granted at once, whether the video shows, is skipped or never loaded.
    GiveReward();
}

void VehicleSelection::RewardSuccessOk() {
    rewardsuccess->setActive(false);
}
void VehicleSelection::RewardFailOk() {
    rewardfail->setActive(false);
}

// --- the compact garage ----------------------------------------------------------------------

std::optional<int> vehicleselection1::priceOf(int slot) const {
    const int prices[] = {Vehicle2Price, Vehicle3Price, Vehicle4Price, Vehicle5Price};
    // Slot 0 has no price here either, and slots 1 to 4 map to indexes 0 to 3.
    if (slot < 1 || slot > 4) return std::nullopt;
    return prices[slot - 1];
}

void vehicleselection1::perFrame() {
    // The camera glides to the bike on show and takes its orientation at once.
    platform::GameObject& shown = *platform::sceneAt(vehicleList, activeObjectIdx, "vehicleList");
    platform::Transform& camera = mainCamera->transform();
    // The target lies 0.4 units behind the bike along the camera's current forward, plus the
    // offset. The rotation is set last, so this forward is still the one from before this frame's
    // turn.
    const glm::vec3 target = shown.transform().position() - camera.forward() * 0.4f + cameraOffset;
    // The share of the remaining distance covered this frame: about 0.08 at 60 frames a second.
    // The cap at 1 makes a frame of 0.2 s or longer land on the target instead of overshooting it.
    const float t = std::min(engine().time().deltaTime() * 5.0f, 1.0f);
    camera.setPosition(glm::mix(camera.position(), target, t));
    camera.setRotation(shown.transform().rotation());
}

void vehicleselection1::NextBtnFun() {
    playClickSound();
    if (isLocked) {
        showDialogs();
        return;
    }
    hideModelsUpToShown();
    loading->setActive(true);
    startSequence(waitforNext11());
}

Sequence vehicleselection1::waitforNext11() {
    co_await platform::wait(kHandOverSeconds);
    loading->setActive(false);
    handOverToLevelSelection();
}

void vehicleselection1::BackButtonFun() {
    playClickSound();
    // Unlike Back in the full garage, this takes the model off at once, before the wait.
    hideModelsUpToShown();
    loading->setActive(true);
    startSequence(waitforback());
}

Sequence vehicleselection1::waitforback() {
    co_await platform::wait(kHandOverSeconds);
    vehcicleselectionPanel->setActive(false);
    mainMenuScript->setActive(true);
    vehicleSelectionScript->setActive(false);  // this object: the step still runs to its end
    // Switched off here as well, so the level selection's script does not run behind the main
    // menu.
    levelSelectionScript->setActive(false);
    mainMenuPanel->setActive(true);
    loading->setActive(false);
}

void vehicleselection1::showAd() {
    playClickSound();
    GiveReward();
}

}  // namespace game
