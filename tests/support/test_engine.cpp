/*
 * Gives each test a game as if just launched: a temporary folder, an engine whose store lies in
 * it, and process-wide statics back at their first values. The fixture's constructor resets the
 * statics before it builds the engine, and a relaunch repeats this in mid-test once the replay
 * player and the old engine are gone. On top of that, helpers step frames for an autopilot ride or
 * a replay, and run tables of faults that must be refused.
 */
#include "support/test_engine.hpp"

#include <gmock/gmock.h>

#include <unistd.h>
#include <cstdlib>
#include <stdexcept>

#include "course/checkpoint.hpp"
#include "menus/main_menu.hpp"
#include "platform/audio/null_audio_device.hpp"
#include "platform/physics/physics.hpp"
#include "platform/services/local_ads_sdk.hpp"
#include "platform/services/outside_services.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/run_result.hpp"
#include "records/replay.hpp"
#include "records/replay_player.hpp"
#include "riding/autopilot.hpp"
#include "riding/motorcycle_controller.hpp"
#include "riding/ride_input.hpp"
#include "scenes/scene_list.hpp"
#include "services/dialog_binding.hpp"
#include "services/service_settings.hpp"
#include "settings/settings_service.hpp"

namespace testing_support {

TempDir::TempDir() {
    // mkdtemp makes a new folder or fails: never one another test program is using, even where
    // every process has the same id (the browser build's getpid() is a constant).
    std::string pattern = (std::filesystem::temp_directory_path() / "stunt-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so it needs a writable buffer, and the
    // path is taken from it afterwards.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a temporary folder from " + pattern);
    path_ = pattern;
}

// The overload with an error code is used because a destructor must not throw; whatever cannot be
// removed stays on disk.
TempDir::~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

namespace {
/// What a new launch of the game starts with: statics that outlive scenes go back to their
/// first values.
void freshProcessState() {
    // A static that outlives scenes must be reset in this function, or one test's value reaches
    // the next in the same process.
    platform::Physics::restoreDefaults();
    game::Motorcycle_Controller::resetStatics();
    game::Checkpoint::lastPoint.reset();
    game::Checkpoint::instance.reset();
    game::MainMenu::isfirsttimeplay = false;
    game::setRideInputTap(nullptr);
    game::setRunResultHooks({});
    game::SettingsService::get().reset();
    game::AndroidDialogAndToastBinding::resetStatics();
}

/// The devices a test watches: sounds counted by the null device, the local ads SDK's state,
/// the local outside services (the social game service's file beside the store).
platform::EngineConfig testEngineConfig(const std::filesystem::path& storePath) {
    // The social file depends only on the store's folder, so a relaunch on a fresh store still
    // finds the same social.db.
    return {.storePath = storePath,
            .audio = std::make_unique<platform::NullAudioDevice>(),
            .ads = std::make_unique<platform::LocalAdsSdk>(),
            .services = platform::localServices(
                game::localSocialSettings(storePath.parent_path() / "social.db"))};
}
}  // namespace

EngineTest::EngineTest() : storePath_(dir_.path() / "progress.db") {
    platform::log::setConsoleLevel(spdlog::level::warn);
    freshProcessState();
    engine_ = std::make_unique<platform::Engine>(testEngineConfig(storePath_));
}

// The replay player was started on this engine, so it goes first. The engine then closes before
// the folder with its store is removed.
EngineTest::~EngineTest() {
    game::ReplayPlayer::abandon();
    engine_.reset();
}

platform::ProgressStore& EngineTest::store() {
    return engine_->store();
}

platform::Scene& EngineTest::openScene(const std::string& name,
                                       std::function<void(platform::Scene&)> build) {
    engine_->scenes().registerScene(name, std::move(build));
    EXPECT_TRUE(engine_->scenes().switchNow(name));
    return engine_->scenes().active();
}

void EngineTest::registerGameScenes() {
    game::registerScenes(engine_->scenes());
}

void EngineTest::rideToResults(int limitFrames, double delta,
                               const std::function<void()>& eachFrame) {
    // Remembered so that eachFrame is skipped once a frame has moved on to another scene. Running
    // out of frames is no failure here; the caller checks the outcome.
    const std::string ridden = engine().scenes().activeName();
    for (int f = 0; f < limitFrames && engine().scenes().activeName() != "Game Over"; ++f) {
        engine().frame(delta);
        game::Autopilot::attachToOpenScene();
        if (eachFrame && engine().scenes().activeName() == ridden) eachFrame();
    }
}

std::string EngineTest::playReplayToEnd(game::Replay replay) {
    game::ReplayPlayer& player = game::ReplayPlayer::start(engine(), std::move(replay), {});
    // The loop ends alike for a replay that ran out and one that stopped early; failure() tells
    // them apart.
    while (player.playNextFrame()) {
    }
    return player.failure();
}

void EngineTest::expectEachRefused(const game::Replay& good, const std::vector<ReplayFault>& faults,
                                   const std::function<void()>& afterEach) {
    for (const ReplayFault& f : faults) {
        SCOPED_TRACE(f.what);
        // A new copy each time keeps the faults from adding up.
        game::Replay r = good;
        f.change(r);
        EXPECT_THAT([&] { game::ReplayPlayer::start(engine(), r, {}); },
                    testing::ThrowsMessage<game::ReplayError>(testing::HasSubstr(f.says)));
        EXPECT_EQ(game::ReplayPlayer::current(), nullptr);
        if (afterEach) afterEach();
    }
}

void EngineTest::press(const std::string& objectName) {
    // A failed ASSERT leaves only this helper; the calling test carries on.
    ASSERT_TRUE(platform::clickButton(objectName)) << "no button " << objectName;
}

void EngineTest::relaunch(bool freshStore) {
    static int launches = 0;
    game::ReplayPlayer::abandon();
    // The old engine must be gone before the next is built: assigning over it would have both
    // alive at once, possibly on the same store file.
    engine_.reset();
    freshProcessState();
    // Counts fresh stores only, across all tests in the process: progress-1.db, then
    // progress-2.db.
    if (freshStore) storePath_ = dir_.path() / ("progress-" + std::to_string(++launches) + ".db");
    engine_ = std::make_unique<platform::Engine>(testEngineConfig(storePath_));
}

}  // namespace testing_support
