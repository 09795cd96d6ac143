// Changes that belong together reach the disk together: a purchase (the money and the bike), a
// payout (the money and the mark that the run is paid), a run's result (its four keys, with the
// run's time, its new best time and the statistics it adds). Each is tried on a disk that fills
// up part way, at every size of room left that matters: the file must hold all of the change or
// none of it.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "menu_fixture.hpp"
#include "menus/results_screen.hpp"
#include "platform/store/store_fixture.hpp"
#include "progress/keys.hpp"
#include "progress/run_result.hpp"
#include "scenes/run_records.hpp"
#include "scenes/vehicle_data.hpp"
#include "support/fault_vfs.hpp"

namespace {

namespace keys = game::keys;
using store_testing::rawText;
using testing_support::FaultVfs;

/// Key and value as the file holds them ("(failed)" when the key is missing).
using OnDisk = std::vector<std::pair<std::string, std::string>>;

class SavesTogether : public menu_testing::MenuTest {
  protected:
    // Before the fixture's engine, so that its store goes through it; after it, when it is gone.
    static void SetUpTestSuite() { vfs = new FaultVfs; }
    static void TearDownTestSuite() {
        delete vfs;
        vfs = nullptr;
    }

    OnDisk onDisk(const std::vector<std::string>& names) {
        OnDisk found;
        for (const std::string& key : names) {
            const std::string sql =
                "SELECT coalesce(int_value, text_value) FROM progress WHERE key = '" + key + "'";
            found.emplace_back(key, rawText(store().path(), sql.c_str()));
        }
        return found;
    }

    /// For each room left on the disk, from none to a few pages: `reset` (with room), then `act`
    /// (with only that room); the file must then hold `before` or `after`, nothing in between.
    void atEveryRoomLeft(const std::function<void()>& reset, const std::function<void()>& act,
                         const OnDisk& before, const OnDisk& after) {
        std::vector<std::string> names;
        for (const auto& [key, value] : before) names.push_back(key);
        for (std::int64_t room = 0; room <= 4 * 4120; room += 515) {
            SCOPED_TRACE("room for " + std::to_string(room) + " bytes");
            vfs->setFreeBytes(std::nullopt);
            reset();
            ASSERT_EQ(store().unsavedCount(), 0u);
            ASSERT_EQ(onDisk(names), before);
            vfs->setFreeBytes(room);
            act();
            const OnDisk now = onDisk(names);
            EXPECT_TRUE(now == before || now == after) << "half of it saved";
        }
        vfs->setFreeBytes(std::nullopt);
    }

    static FaultVfs* vfs;
};
FaultVfs* SavesTogether::vfs = nullptr;

TEST_F(SavesTogether, APurchase) {
    const int price = game::vehicleCatalogue().motorbikes[5].price;
    openMenu();
    goToGarage();
    frames(1);
    browseTo(5);
    atEveryRoomLeft(
        [&] {
            store().transaction([&](platform::ProgressStore::Batch& b) {
                b.setInt(keys::kTotalEarning, price + 40);
                b.setInt("Vehicle6", 0);
            });
            frames(1);  // the garage sees the bike locked again
        },
        [&] {
            press("GarageNextButton");
            press("UnlockYesButton");
        },
        {{keys::kTotalEarning, std::to_string(price + 40)}, {"Vehicle6", "0"}},
        {{keys::kTotalEarning, "40"}, {"Vehicle6", "1"}});
}

TEST_F(SavesTogether, APayout) {
    atEveryRoomLeft(
        [&] {
            store().transaction([](platform::ProgressStore::Batch& b) {
                b.setInt(keys::kTotalEarning, 450);
                b.setInt(keys::kEarning, 150);
                b.setInt(keys::kRunPaid, 0);
            });
        },
        [] { game::results::payOut(); }, {{keys::kTotalEarning, "450"}, {keys::kRunPaid, "0"}},
        {{keys::kTotalEarning, "600"}, {keys::kRunPaid, "1"}});
}

TEST_F(SavesTogether, ARunResult) {
    // A finish from the start in 30 s, faster than the best time, ledgered as a level's run is.
    const game::RunHooks finish{.ridingTime = [] { return 30.0; },
                                .firstEnding = [] { return std::string(); },
                                .fromStart = [] { return true; }};
    atEveryRoomLeft(
        [&] {
            store().transaction([](platform::ProgressStore::Batch& b) {
                b.setInt(keys::kRunPaid, 1);
                b.setInt(keys::kEarning, 0);
                b.setInt(keys::kTime, 0);
                b.setString(keys::kGameOver, "Crash");
                b.setInt("BestTime1", 4000);
                b.setInt("LastRidingTime", 0);
                b.setInt("LastRunNewBest", 0);
                b.setInt("StatRuns", 5);
                b.setInt("StatFinishes", 2);
            });
            openScene("Run", [&](platform::Scene& scene) {
                game::addRunLedger(scene, game::RunKey{game::RunKey::Kind::Level, 1}, finish);
            });
        },
        [] { game::storeRunResult(150, 37, "LevelComplete"); },
        {{keys::kRunPaid, "1"},
         {keys::kEarning, "0"},
         {keys::kTime, "0"},
         {keys::kGameOver, "Crash"},
         {"BestTime1", "4000"},
         {"LastRidingTime", "0"},
         {"LastRunNewBest", "0"},
         {"StatRuns", "5"},
         {"StatFinishes", "2"}},
        {{keys::kRunPaid, "0"},
         {keys::kEarning, "150"},
         {keys::kTime, "37"},
         {keys::kGameOver, "LevelComplete"},
         {"BestTime1", "3000"},
         {"LastRidingTime", "3000"},
         {"LastRunNewBest", "1"},
         {"StatRuns", "6"},
         {"StatFinishes", "3"}});
}

}  // namespace
