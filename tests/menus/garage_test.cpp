// The garages: which bikes are locked, buying with "TotalEarning", the not-enough-cash dialog,
// free cash, the hand-over to the level selection; then what the compact garage does otherwise.

#include "menu_fixture.hpp"
#include "platform/render/camera.hpp"
#include "progress/keys.hpp"
#include "scenes/vehicle_data.hpp"
#include "services/ads_plugin_script.hpp"

namespace {

namespace keys = game::keys;
using game::GarageVariant;

// Plays both garages through their buttons and compares what is on screen with what the store
// holds. Each fixture opens the menu, walks to the garage and runs one frame; a test then writes
// cash straight into the store, browses to a bike and presses Next, Back or Free Cash. Slots count
// from 0, while bike numbers, store keys and object names count from 1: slot 5 is bike 6,
// "Vehicle6" and "ShowBike6". The price lookup takes the bike number and subtracts one, so it must
// not be given 0.
int priceOfVehicle(int vehicle) {
    return game::vehicleCatalogue().motorbikes[static_cast<std::size_t>(vehicle - 1)].price;
}

class GarageTest : public menu_testing::MenuTest {
  protected:
    void SetUp() override {
        openMenu();
        goToGarage();
        frames(1);  // the garage's first frame
    }
    // Needs the picture and the buy button together, so a false result only says that at least one
    // of them is hidden.
    bool lockShown() { return shown("LockedImage") && shown("BuyButton"); }
};

TEST_F(GarageTest, FirstOpeningShowsTheFirstBikeAsOwned) {
    EXPECT_TRUE(shown("ShowBike1"));
    EXPECT_TRUE(shown("BikeCard1"));
    EXPECT_EQ(text("PriceText"), "OWNED") << "not 'PRICE $ 0'";
    EXPECT_FALSE(shown("PriceCaption"));
}

// Slot 4 (bike 5) is the last one owned from the start and slot 5 (bike 6) the first with a price,
// so each check in the loop flips between those two.
TEST_F(GarageTest, FreshStoreOwnsTheFirstFiveBikes) {
    for (int slot = 0; slot < keys::kVehicleCount; ++slot) {
        SCOPED_TRACE("slot " + std::to_string(slot));
        browseTo(slot);
        EXPECT_EQ(lockShown(), slot >= 5);
        // The screen's own flag is checked beside the picture, because Next and the labels could
        // otherwise disagree unnoticed.
        EXPECT_EQ(garage().isLocked, slot >= 5);
        EXPECT_TRUE(shown("ShowBike" + std::to_string(slot + 1)));
        EXPECT_TRUE(shown("BikeCard" + std::to_string(slot + 1)));
        // An owned bike shows no price; a locked one shows what it costs.
        EXPECT_EQ(text("PriceText"),
                  slot < 5 ? std::string("OWNED") : std::to_string(priceOfVehicle(slot + 1)));
        EXPECT_EQ(shown("PriceCaption"), slot >= 5);
        // The browse button towards an end is hidden at that end.
        EXPECT_EQ(shown("GarageLeftButton"), slot != 0);
        EXPECT_EQ(shown("GarageRightButton"), slot != keys::kVehicleCount - 1);
    }
    // Ownership must be written to the store as 1, not just shown. unlockKey takes a slot, hence v
    // - 1.
    for (int v = 1; v <= 5; ++v) EXPECT_EQ(stored(game::GarageScreen::unlockKey(v - 1)), 1);
    EXPECT_EQ(text("CashText"), " $ 0");
}

// After the first round browseTo(5) finds the slot already on show and presses nothing, so the
// later totals are judged without a change of bike.
TEST_F(GarageTest, CashAgainstPriceDecidesTheDialog) {
    const int price = priceOfVehicle(6);
    struct Case {
        const char* what;
        int total;
        bool unlockDialog;
    };
    // Strictly more than the price opens the question; exactly the price is not enough.
    for (const Case& c :
         {Case{"one short", price - 1, false}, Case{"exactly the price", price, false},
          Case{"one over", price + 1, true}, Case{"nothing", 0, false}}) {
        SCOPED_TRACE(c.what);
        store().setInt(keys::kTotalEarning, c.total);
        browseTo(5);
        press("GarageNextButton");
        EXPECT_EQ(shown("UnlockDialog"), c.unlockDialog);
        EXPECT_EQ(shown("InsufficientCashDialog"), !c.unlockDialog);
        EXPECT_TRUE(shown("VehicleSelectionPanel")) << "a locked bike goes nowhere";
        // Each dialog is closed by its own button, so that the next round starts from the bare
        // panel.
        if (c.unlockDialog)
            press("UnlockNoButton");
        else
            press("CashOkButton");
        EXPECT_FALSE(shown("UnlockDialog"));
        EXPECT_FALSE(shown("InsufficientCashDialog"));
        EXPECT_EQ(stored(keys::kTotalEarning), c.total) << "refusing costs nothing";
        // If a refusal wrote the unlock, the next round would find bike 6 owned and Next would
        // leave the garage.
        EXPECT_EQ(stored("Vehicle6"), 0);
    }
}

// One purchase from end to end: the first Next asks, Yes takes the money and writes the unlock, a
// frame refreshes the labels, and the second Next stores the bike and opens the levels.
TEST_F(GarageTest, BuyingSpendsThePriceAndNextThenConfirms) {
    const int price = priceOfVehicle(7);
    // The extra 40 passes the strict comparison and is exactly what must remain afterwards.
    store().setInt(keys::kTotalEarning, price + 40);
    // A value other than 0 makes the reset visible. It happens on the first Next, while the bike
    // is still locked.
    store().setInt(keys::kCheckPoint, 2);
    browseTo(6);
    press("GarageNextButton");
    EXPECT_EQ(stored(keys::kCheckPoint), 0);
    ASSERT_TRUE(shown("UnlockDialog"));
    press("UnlockYesButton");
    EXPECT_EQ(stored(keys::kTotalEarning), 40);
    EXPECT_EQ(stored("Vehicle7"), 1);
    EXPECT_FALSE(shown("UnlockDialog"));
    // Yes changes the store at once, but the label keeps the old price until the next frame runs.
    // Code that reads labels right after buying sees the stale text.
    EXPECT_EQ(text("PriceText"), std::to_string(price));
    frames(1);
    EXPECT_FALSE(lockShown());
    EXPECT_EQ(text("CashText"), " $ 40");
    EXPECT_EQ(text("PriceText"), "OWNED") << "bought: no price any more";
    EXPECT_FALSE(shown("PriceCaption"));

    press("GarageNextButton");
    EXPECT_TRUE(shown("Loading"));
    // The hand-over takes about one second: at 0.9 s the garage panel is still up under the
    // loading panel, at 1.1 s the swap is done.
    seconds(0.9);
    EXPECT_TRUE(shown("VehicleSelectionPanel"));
    seconds(0.2);
    EXPECT_EQ(stored(keys::kVehicle), 7);
    EXPECT_TRUE(shown("LevelSelectionPanel"));
    EXPECT_TRUE(shown("LevelSelectionScript"));
    EXPECT_FALSE(shown("VehicleSelectionPanel"));
    EXPECT_FALSE(shown("VehicleSelectionScript"));
    EXPECT_FALSE(shown("Loading"));
    EXPECT_EQ(stored("Vehicle7"), 1) << "bought for good";
}

TEST_F(GarageTest, YesAfterBrowsingOnToAnOwnedBikeChargesNothing) {
    // The dialogs do not block the browse buttons: the question can outlive the bike it was for.
    store().setInt(keys::kTotalEarning, 10000);
    browseTo(5);
    press("GarageNextButton");
    ASSERT_TRUE(shown("UnlockDialog"));
    browseTo(2);
    // Yes now acts with slot 2 on show, which is owned. The 10000 stays whole and bike 6 stays
    // locked, although the question was raised for it.
    press("UnlockYesButton");
    EXPECT_EQ(stored(keys::kTotalEarning), 10000);
    EXPECT_EQ(stored("Vehicle6"), 0);
}

TEST_F(GarageTest, NextAlwaysAsksTheAdNetworkFirst) {
    // The order matters: Next on the locked bike stays in the garage, while Next on the owned one
    // starts the way out, after which browsing would fail.
    for (int slot : {5, 0}) {  // a locked bike, then an owned one
        SCOPED_TRACE(slot);
        browseTo(slot);
        // An interstitial has to be cached for each round, since the one shown before is used up;
        // the wait lets the request finish.
        sdk().secondNetwork().cacheInterstitial(platform::SecondAdNetwork::kDefaultLocation);
        seconds(1.1);
        // Read after the wait, so that the difference of one belongs to this press of Next alone.
        const int before = sdk().shownCount(platform::AdKind::SecondNetwork);
        press("GarageNextButton");
        EXPECT_EQ(sdk().shownCount(platform::AdKind::SecondNetwork), before + 1);
        sdk().closeShownAd();
    }
}

TEST_F(GarageTest, FreeCashIsPaidWhetherOrNotAVideoPlays) {
    sdk().settings.fillRate = 0.0;  // no video ever loads
    // SetUp has already been through the main menu, which asks for ads on arrival. A new request
    // under the zero fill rate makes sure that no video is ready.
    game::AdsPluginScript::instance->CreateAndLoadRewardedAd();
    seconds(1.5);
    store().setInt(keys::kTotalEarning, 20);
    press("FreeCashButton");
    ASSERT_TRUE(shown("FreeCashAd"));
    press("WatchVideoButton");
    EXPECT_FALSE(shown("FreeCashAd"));
    // The 20 from before plus the reward of 100, paid although the log reports that no video was
    // ready.
    EXPECT_EQ(stored(keys::kTotalEarning), 120);
    EXPECT_TRUE(log_.contains("Rewarded ad is not ready yet"));
    frames(1);
    EXPECT_EQ(text("CashText"), " $ 120");
}

TEST_F(GarageTest, ReopeningAfterNextShowsNoBikeButAfterBackTheLastOneStays) {
    browseTo(3);
    press("GarageBackButton");
    seconds(1.1);
    ASSERT_TRUE(shown("MainMenuPanel"));
    goToGarage();
    EXPECT_TRUE(shown("ShowBike4")) << "Back leaves the bike on show";

    // Slot 3 is bike 4, owned from the start, so Next goes on to the levels without a dialog.
    press("GarageNextButton");
    seconds(1.1);
    EXPECT_EQ(stored(keys::kVehicle), 4);
    press("LevelBackButton");
    seconds(1.1);
    goToGarage();
    // Leaving through Next puts every model away but not the slot, so the garage reopens with slot
    // 3 chosen and nothing on the floor.
    for (int v = 1; v <= keys::kVehicleCount; ++v)
        EXPECT_FALSE(shown("ShowBike" + std::to_string(v))) << "bike " << v;
    EXPECT_EQ(garageSlot(), 3) << "the slot is kept";
}

// Calls the handlers directly, because at either end the button that would go past it is hidden.
// Left from slot 0 lands on the last slot, and Right from there returns to 0.
TEST_F(GarageTest, WrapAroundWhenCalledPastAnEnd) {
    garage().LeftFun();
    EXPECT_EQ(garageSlot(), keys::kVehicleCount - 1);
    garage().RightFun();
    EXPECT_EQ(garageSlot(), 0);
}

class CompactGarageTest : public menu_testing::MenuTest {
  protected:
    void SetUp() override {
        openMenu(GarageVariant::Compact);
        goToGarage();
        frames(1);
    }
    // The compact garage sits under the same object name as the full one but has its own type.
    // browseTo works for both because it asks for GarageScreen; prices and the camera offset need
    // this type.
    game::vehicleselection1& compact() {
        return component<game::vehicleselection1>("VehicleSelectionScript");
    }
};

TEST_F(CompactGarageTest, FirstOpeningShowsTheFirstBike) {
    EXPECT_TRUE(shown("ShowBike1")) << "not an empty floor";
    EXPECT_TRUE(shown("BikeCard1"));
    for (int v = 2; v <= 5; ++v) EXPECT_FALSE(shown("ShowBike" + std::to_string(v)));
}

TEST_F(CompactGarageTest, OnlyTheFirstBikeIsOwnedAndTheRestAreBought) {
    EXPECT_EQ(stored("Vehicle1"), 1);
    // hasKey tells an entry that was never written from one that holds 0; getInt alone could not.
    EXPECT_FALSE(store().hasKey("Vehicle2"));
    browseTo(0);  // no model is active until the player browses
    EXPECT_FALSE(shown("LockedImage"));
    browseTo(1);
    EXPECT_TRUE(shown("LockedImage"));
    EXPECT_FALSE(shown("PriceText")) << "the compact garage has no price label";

    // One more than the price, so exactly 1 must be left after buying.
    store().setInt(keys::kTotalEarning, compact().Vehicle2Price + 1);
    store().setInt(keys::kCheckPoint, 3);
    press("GarageNextButton");
    ASSERT_TRUE(shown("UnlockDialog"));
    press("UnlockYesButton");
    EXPECT_EQ(stored(keys::kTotalEarning), 1);
    EXPECT_EQ(stored("Vehicle2"), 1);
    frames(1);
    press("GarageNextButton");
    seconds(1.1);
    EXPECT_EQ(stored(keys::kVehicle), 2);
    EXPECT_EQ(stored(keys::kCheckPoint), 3) << "the compact garage leaves the checkpoint alone";
    EXPECT_TRUE(shown("LevelSelectionPanel"));
}

TEST_F(CompactGarageTest, FreeCashIsPaidAtOnceWithoutAnAd) {
    press("FreeCashButton");
    EXPECT_EQ(stored(keys::kTotalEarning), 100);
    EXPECT_EQ(sdk().shownCount(platform::AdKind::Rewarded), 0);
    EXPECT_FALSE(sdk().fullScreenAd());
    // The missing message shows that no video was even tried; the full garage pays the same 100
    // but logs it when none is ready.
    EXPECT_FALSE(log_.contains("Rewarded ad is not ready yet"));
}

TEST_F(CompactGarageTest, CameraGlidesToTheBikeOnShow) {
    auto* camera = engine().findWithTag("MainCamera");
    ASSERT_NE(camera, nullptr);
    browseTo(3);
    const glm::vec3 bike = engine().find("ShowBike4")->transform().position();
    const glm::vec3 target = bike + compact().cameraOffset +
                             glm::vec3(0, 0, -0.4f);  // the bike faces +z, so does the camera
    // browseTo has already run frames, so the camera may be on its way. The distance is therefore
    // measured here and compared only with later ones.
    const float start = glm::distance(camera->transform().position(), target);
    frames(2);
    const float soon = glm::distance(camera->transform().position(), target);
    EXPECT_LT(soon, start) << "moving towards the bike";
    EXPECT_GT(soon, 0.05f) << "gliding, not jumping";
    // The glide closes in on its target gradually, so the end is checked with a small tolerance
    // instead of equality.
    seconds(3.0);
    EXPECT_LT(glm::distance(camera->transform().position(), target), 0.01f);
}

// Unlike the full garage, Back hides the models too, and reopening does not bring bike 1 back as
// the first opening did.
TEST_F(CompactGarageTest, BackPutsTheBikesAway) {
    browseTo(2);
    press("GarageBackButton");
    seconds(1.1);
    ASSERT_TRUE(shown("MainMenuPanel"));
    goToGarage();
    for (int v = 1; v <= 5; ++v) EXPECT_FALSE(shown("ShowBike" + std::to_string(v)));
}

}  // namespace

namespace {

/// The main camera's pose, bit for bit.
std::pair<glm::vec3, glm::quat> cameraPose(platform::Engine& e) {
    const platform::Transform& t = e.findWithTag("MainCamera")->transform();
    // Both parts are copied, so an earlier snapshot keeps its values while the camera moves on.
    // Comparing two of them allows no tolerance.
    return {t.position(), t.rotation()};
}

}  // namespace

// Behind the main menu and the level selection the showroom stands still, so those screens are
// still pictures the window need not redraw; in the garage it turns while nobody drags.
TEST_F(GarageTest, TheShowroomTurnsOnlyWhileTheGarageIsOpen) {
    const auto before = cameraPose(engine());
    frames(10);
    EXPECT_NE(cameraPose(engine()), before) << "the garage's slow turn";

    press("GarageBackButton");
    seconds(1.1);
    ASSERT_TRUE(shown("MainMenuPanel"));
    seconds(1.0);  // the camera catches up with where the turn left it
    const auto settled = cameraPose(engine());
    // Thirty frames with exact equality: even a tiny leftover turn or an unfinished glide would
    // fail here, and would keep the window redrawing.
    frames(30);
    EXPECT_EQ(cameraPose(engine()), settled) << "standing still, exactly";

    goToGarage();
    frames(10);
    EXPECT_NE(cameraPose(engine()), settled) << "turning again";
}
