#include "app/level_session.hpp"

#include <stdlib.h>

#include <fmt/format.h>
#include <array>
#include <cmath>
#include <stdexcept>

#include "app/engine_wiring.hpp"
#include "app/input_script.hpp"
#include "app/timed_input.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "riding/motorcycle_controller.hpp"
#include "scenes/level_data.hpp"
#include "scenes/level_scene.hpp"
#include "scenes/scene_list.hpp"

namespace game {

namespace {

// Indexed by KeyEvent::key, in the order asArray lists the keys; changing one order alone would
// swap keys in recorded rides.
constexpr std::array<const char*, 5> kKeyNames{"up", "down", "left", "right", "q"};
constexpr char kScene[] = "LevelFile";

std::array<bool, 5> asArray(const RidingKeys& k) {
    return {k.throttle, k.brake, k.leanBack, k.leanForward, k.tilt};
}

/// "level07.json" is level 7; a file of another name counts as level 1.
int levelNumberOf(const std::filesystem::path& file) {
    const std::string stem = file.stem().string();
    int n = 0;
    // Needs two digits: "level7" has six characters and counts as level 1, as does "level00",
    // whose 0 is out of range.
    if (stem.size() == 7 && stem.rfind("level", 0) == 0 &&
        std::sscanf(stem.c_str() + 5, "%2d", &n) == 1 && n >= 1 && n <= keys::kLevelCount)
        return n;
    return 1;
}

}  // namespace

LevelSession::Folder::Folder() {
    // The session's store is never made (it lives in memory), and no session may read the files
    // of another, so the name is drawn by mkdtemp rather than made of the pid, which a container
    // or the browser build may give every process alike.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "stunt-level-session-XXXXXX").string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the level's session under " +
                                 std::filesystem::temp_directory_path().string());
    path = pattern;
}

LevelSession::Folder::~Folder() {
    // Only an empty folder goes: a session saves nothing, so anything left here is a fault.
    std::error_code ec;
    std::filesystem::remove(path, ec);
}

const char* keyName(std::uint8_t key) {
    return key < kKeyNames.size() ? kKeyNames[key] : "?";
}

std::string frameTime(int frame) {
    // Four decimals, a tenth of a millisecond into the frame at most: past its start, so past a
    // step that ends there, and far short of the next step's end (steps and frames of 1/60 s
    // meet on the same moment at most, and otherwise stand 1/300 s apart or more).
    const double t = std::floor(static_cast<double>(frame) / 60.0 * 1e4) / 1e4 + 1e-4;
    return fmt::format("{:.4f}", t);
}

LevelSession::LevelSession(const std::filesystem::path& file) {
    const std::filesystem::path path = std::filesystem::absolute(file);
    const LevelData level = loadLevelPath(path);  // a refused file throws here, with its reason
    timeLimit_ = level.timeLimit;
    platform::EngineConfig config = gameEngineConfig(folder_.path / "none.db");
    config.saveProgress = false;
    engine_ = std::make_unique<platform::Engine>(std::move(config));
    registerScenes(engine_->scenes());
    engine_->scenes().registerScene(
        kScene, [path](platform::Scene& s) { buildRidingScene(s, path.string()); });
    platform::ProgressStore& store = engine_->store();
    store.setInt(keys::kLevel, levelNumberOf(path));
    store.setInt(keys::kVehicle, 1);
    store.setInt(keys::kCheckPoint, 0);
    devices_ = std::make_unique<platform::backend::DeviceInput>(*engine_);
    if (!engine_->scenes().switchNow(kScene))
        throw platform::SceneDataError("the level " + path.string() + " did not open");
    scene_ = kScene;
}

LevelSession::~LevelSession() = default;

int LevelSession::frame() const {
    return static_cast<int>(engine_->time().frameCount());
}

void LevelSession::step(const RidingKeys& keys) {
    const auto want = asArray(keys), had = asArray(held_);
    // Played at the very moment its proof will give it, so that the ride here and the proof's
    // ride are one.
    const double at = std::stod(frameTime(frame()));
    for (std::uint8_t k = 0; k < want.size(); ++k) {
        if (want[k] == had[k]) continue;
        keys_.append({.time = at,
                      .kind = want[k] ? InputEvent::Kind::KeyDown : InputEvent::Kind::KeyUp,
                      .name = kKeyNames[k]});
        events_.push_back({frame(), k, want[k]});
    }
    held_ = keys;
    step(keys_);
}

void LevelSession::step(InputScript& script) {
    const TimedInput input(*engine_, *devices_, nullptr, &script, nullptr);
    engine_->frame();
    afterFrame();
}

// Stops short if the ride ends first, so the frame asked for may not be reached.
void LevelSession::idleUntil(int frames) {
    while (frame() < frames && state() == RideState::Riding) step(held_);
}

void LevelSession::afterFrame() {
    if (finishFrame_ != 0 || engine_->scenes().activeName() != scene_) return;
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    // A bike that can no longer be controlled without having crashed has finished. Only the first
    // such frame is kept.
    if (bike && !bike->isControllable && !Motorcycle_Controller::crash) finishFrame_ = frame();
}

RideState LevelSession::state() const {
    // Leaving the scene outranks all else, as the crash flag is static; a crash also outranks a
    // finish already recorded.
    if (engine_->scenes().activeName() != scene_) return RideState::Over;
    if (Motorcycle_Controller::crash) return RideState::Crashed;
    if (finishFrame_ != 0) return RideState::Finished;
    return RideState::Riding;
}

RideView LevelSession::view() const {
    const Motorcycle_Controller* bike = Motorcycle_Controller::instance.get();
    return bike ? RideView::of(*bike) : RideView{};
}

}  // namespace game
