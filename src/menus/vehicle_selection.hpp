#pragma once
// The garage, in two variants that share their behaviour (GarageScreen below):
//
//   VehicleSelection   the full garage: eight slots with the unlock keys "Vehicle1".."Vehicle8",
//                      a price label, free cash behind a rewarded video, the ad network's
//                      interstitial on Next, a loading bar during the 1-s hand-overs.
//   vehicleselection1  the compact garage: five keyed slots, a camera that glides to the bike on
//                      show, no price label, no ads; its free-cash button pays at once.
//
// Slot k is vehicle k + 1 everywhere outside the component. Cash is "TotalEarning". Each frame
// the garage refreshes the cash display, the browse buttons and the lock state, so a purchase
// shows on the next frame.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/audio/audio_clip.hpp"
#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/render/camera.hpp"
#include "platform/ui/widgets.hpp"

namespace game {

/// What both garages do; the variants fill in their differences.
class GarageScreen : public platform::Component {
  public:
    using ObjectRef = platform::Ref<platform::GameObject>;

    static constexpr double kHandOverSeconds = 1.0;
    static constexpr int kFreeCash = 100;

    // Scene content shared by both variants (each variant lists the rest in its own order).
    platform::ClipRef click;
    platform::ClipRef SettingsClick;
    platform::Ref<platform::Camera> mainCamera;
    bool isLocked = false;
    platform::Ref<platform::Text> totalEarningTxt;
    ObjectRef lockedImage;
    int activeObjectIdx = 0;
    ObjectRef rightButton, leftButton;
    std::vector<ObjectRef> vehicleList;
    ObjectRef unlockDialog;
    ObjectRef insuficientCash;
    std::vector<ObjectRef> Car_Specs;
    ObjectRef vehcicleselectionPanel;
    ObjectRef mainMenuPanel;
    ObjectRef levelSelectionPanel;
    ObjectRef loading;
    ObjectRef mainMenuScript;
    ObjectRef levelSelectionScript;
    ObjectRef vehicleSelectionScript;
    ObjectRef buyBtn;

    void awake() override;
    void onEnable() override;
    /// The first run puts the bike of the slot on show (slot 0) on the floor.
    void start() override;
    void update() override;

    // Button operations.
    void LeftFun();
    void RightFun();
    virtual void NextBtnFun() = 0;
    virtual void BackButtonFun() = 0;
    void showDialogs();
    void UnlockYesFun();
    void UnlockNoBtn();
    void CashOKBtnFun();
    void unlockFunction();
    virtual void showAd() = 0;
    void GiveReward();
    void playClickSound();
    void SettingsClickSound();

    void setLeftRightButtons(int number, int min, int max);
    void setLocks();
    void setAllGameObjectFalse(std::vector<ObjectRef>& mlist);
    void setGameObjectActive(std::vector<ObjectRef>& mlist, int n);

    /// The cash display's text for `total`: " $ 250".
    static std::string cashText(int total);
    /// The unlock key of `slot` ("Vehicle1" for slot 0).
    static std::string unlockKey(int slot);

  protected:
    /// Slots 0 .. keyedSlots()-1 have an unlock key.
    virtual int keyedSlots() const = 0;
    /// Keys stored as 1 each time the garage opens: "Vehicle1" .. "Vehicle<n>".
    virtual int forcedOpenSlots() const = 0;
    /// The price of `slot`, when it has a price field.
    virtual std::optional<int> priceOf(int slot) const = 0;
    /// After the common steps of a browse (the full garage writes the price label).
    virtual void afterBrowse() {}
    /// The last step of each frame (the loading bar, or the camera).
    virtual void perFrame() {}

    void writeCash();
    /// Deactivates the models of slots 0 .. activeObjectIdx (the hand-overs).
    void hideModelsUpToShown();
    /// The five switches that hand the player to the level selection.
    void handOverToLevelSelection();
    void browse(int step);
};

class VehicleSelection : public platform::Behaviour<VehicleSelection, GarageScreen> {
  public:
    /// The full garage of the menu open now (set when its object is created).
    static platform::Ref<VehicleSelection> instance;

    static constexpr const char* kOwned = "OWNED";

    platform::Ref<platform::Text> price;
    /// The price label's caption ("PRICE $"), hidden for a bike already owned, whose label then
    /// reads kOwned. Optional.
    ObjectRef priceCaption;
    /// Unlock prices of vehicles 2 to 8 (slots 1 to 7); the opening unlocks 2 to 5 for free.
    int Vehicle2Price = 0, Vehicle3Price = 0, Vehicle4Price = 0, Vehicle5Price = 0;
    int Vehicle6Price = 0, Vehicle7Price = 0, Vehicle8Price = 0;
    std::vector<int> vehiclepricetext;  // price shown per slot (display only)
    ObjectRef rewardsuccess, rewardfail;
    ObjectRef FreeCashAd;
    platform::Ref<platform::Slider> loadingbar;
    bool check = false;

    void awake() override;
    void onEnable() override;
    void start() override;

    void NextBtnFun() override;
    void BackButtonFun() override;
    void FreeCashBtnFun();
    void showAd() override;
    void RewardSuccessOk();
    void RewardFailOk();

    platform::Sequence waitforNext();
    platform::Sequence waitforback();

  protected:
    int keyedSlots() const override { return 8; }
    int forcedOpenSlots() const override { return 5; }
    std::optional<int> priceOf(int slot) const override;
    void afterBrowse() override;
    void perFrame() override;

  private:
    /// The price label of the bike on show: its price while locked, kOwned once owned.
    void writePrice();
};

class vehicleselection1 : public platform::Behaviour<vehicleselection1, GarageScreen> {
  public:
    /// Added to the camera's target: where the camera sits relative to the bike on show.
    glm::vec3 cameraOffset{0.0f};
    int Vehicle2Price = 0, Vehicle3Price = 0, Vehicle4Price = 0, Vehicle5Price = 0;
    ObjectRef backbutton;  // not used by the code

    void NextBtnFun() override;
    void BackButtonFun() override;
    void showAd() override;

    platform::Sequence waitforNext11();
    platform::Sequence waitforback();

  protected:
    int keyedSlots() const override { return 5; }
    int forcedOpenSlots() const override { return 1; }
    std::optional<int> priceOf(int slot) const override;
    void perFrame() override;
};

}  // namespace game
