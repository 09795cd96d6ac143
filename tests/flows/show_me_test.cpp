// SHOW ME in the level selection: the level's proof ridden as a demo through the player's own
// input path, from the menu, to the finish on the proof's own time; then back to the main menu
// with nothing paid, no result stored and the player's bike, level and checkpoint as they were.
// Escape ends a demo at once and lets go of every key it held.

#include <gmock/gmock.h>

#include <sstream>

#include <fmt/format.h>

#include "app/demo_input.hpp"
#include "app/input_script.hpp"
#include "app/level_planner.hpp"
#include "app/timed_input.hpp"
#include "platform/backend/device_input.hpp"
#include "platform/data/json_file.hpp"
#include "platform/input/input.hpp"
#include "platform/store/progress_store.hpp"
#include "support/test_engine.hpp"

namespace {

class ShowMe : public testing_support::EngineTest {
  protected:
    ShowMe() : devices_(engine()) {
        registerGameScenes();
        store().setInt("UnlockedLevel", 15);
    }

    /// Opens the level selection and presses SHOW ME under `level`.
    void showMe(int level) {
        ASSERT_TRUE(engine().scenes().switchNow("Mainmenu"));
        play("{} click GarageButton\n{} click GarageNextButton\n", 1.0, 6.0);
        pump(60 * 10);
        // The player's own choices as the menu left them, which a demo must leave as they are.
        store().setInt("Vehicle", 3);
        store().setInt("Level", 4);
        store().setInt("CheckPoint", 1);
        play(fmt::format("{{}} click Level{}ShowMe\n", level), 0.1);
    }
    /// Plays `lines` from now: each "{}" stands for the time, counted from now, that follows.
    template <class... Times>
    void play(const std::string& lines, Times... times) {
        const double now = engine().time().unscaledTime();
        std::istringstream text(fmt::format(fmt::runtime(lines), (now + times)...));
        script_ = game::InputScript::parse(text, "show me");
    }
    void pump(int frames) {
        const game::TimedInput input(engine(), devices_, nullptr, &script_, &demo_);
        for (int i = 0; i < frames; ++i) {
            engine().frame();
        }
    }
    /// Frames until `scene` runs after the demo's level has (false after `limit` seconds).
    bool rideUntil(const std::string& scene, double limit) {
        bool rode = false;
        const game::TimedInput input(engine(), devices_, nullptr, &script_, &demo_);
        for (int i = 0; i < static_cast<int>(limit * 60); ++i) {
            engine().frame();
            const std::string active = engine().scenes().activeName();
            rode = rode || active.starts_with("Level");
            if (rode && active == scene && engine().scenes().active().framesRun() >= 1) return true;
        }
        return false;
    }

    platform::backend::DeviceInput devices_;
    game::InputScript script_;
    game::DemoInput demo_;
};

TEST_F(ShowMe, RidesTheProofToItsFinishAndLeavesThePlayersStoreAsItWas) {
    const auto frame = game::proofFinishFrame(platform::dataDirectory() / "proofs/level02.input");
    ASSERT_TRUE(frame);
    showMe(2);
    ASSERT_TRUE(rideUntil("Mainmenu", 60)) << "the demo never went back to the menu";
    EXPECT_TRUE(
        log_.contains(fmt::format("Demo ride of level 2 finished at {:.2f} s", *frame / 60.0)));
    EXPECT_EQ(store().getInt("Vehicle"), 3);
    EXPECT_EQ(store().getInt("Level"), 4);
    EXPECT_EQ(store().getInt("CheckPoint"), 1) << "the demo's checkpoints are not the player's";
    EXPECT_EQ(store().getString("GameOver"), "") << "a demo leaves no result";
    EXPECT_EQ(store().getInt("TotalEarning"), 0) << "a demo pays nothing";
}

TEST_F(ShowMe, EscapeEndsTheDemoAndLetsGoOfItsKeys) {
    showMe(1);
    ASSERT_TRUE(rideUntil("Level1", 10));
    pump(60 * 9);  // past the countdown, the throttle held
    ASSERT_TRUE(engine().input().getKey("up")) << "the proof holds the throttle by now";
    devices_.key("escape", true);
    ASSERT_TRUE(rideUntil("Mainmenu", 2));
    devices_.key("escape", false);
    pump(3);
    EXPECT_FALSE(engine().input().getKey("up")) << "a key the demo held stays down";
    EXPECT_EQ(store().getInt("Vehicle"), 3);
}

}  // namespace
