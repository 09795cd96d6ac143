/*
 * Reopens the running level when the file behind it gets a new modification time. poll() limits
 * how often the disk is touched and look() does the comparing, against the scene, path and stamp
 * remembered from the look before. A different scene or path only sets a new baseline; a reload
 * needs the same pair with another stamp.
 */
#include "app/level_watch.hpp"

#include <charconv>
#include <system_error>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/data/json_file.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "scenes/level_data.hpp"

namespace game {

namespace {

// An error gives an empty stamp instead of throwing, so a file that disappears, or comes back,
// also counts as changed.
std::optional<std::filesystem::file_time_type> stampOf(const std::filesystem::path& file) {
    std::error_code ec;
    const auto t = std::filesystem::last_write_time(file, ec);
    if (ec) return std::nullopt;
    return t;
}

}  // namespace

// The whole rest of the name must be a positive number that fits an int: "Level12" gives 12, while
// "Level7b", "Level0" and "LevelFile" give 0.
int levelOfScene(const std::string& scene) {
    constexpr std::string_view kPrefix = "Level";
    if (!scene.starts_with(kPrefix) || scene.size() == kPrefix.size()) return 0;
    int n = 0;
    const char* first = scene.data() + kPrefix.size();
    const char* last = scene.data() + scene.size();
    const auto [end, ec] = std::from_chars(first, last, n);
    return ec == std::errc{} && end == last && n > 0 ? n : 0;
}

void LevelWatch::poll(platform::Engine& engine) {
    const Clock::time_point now = now_();
    if (next_ && now < *next_) return;
    next_ = now + kEvery;
    look(engine);
}

void LevelWatch::look(platform::Engine& engine) {
    const std::string scene = engine.scenes().activeName();
    const int level = levelOfScene(scene);
    const bool fromFile = scene == scenes::kFileLevel;
    if (level == 0 && !fromFile) {
        // Forgetting the scene makes a return to the same level take a fresh baseline.
        scene_.clear();
        return;
    }
    const std::filesystem::path file =
        fromFile ? std::filesystem::path(engine.store().getString(keys::kLevelFile))
                 : platform::dataDirectory() / levelFileName(level);
    if (scene != scene_ || file != file_) {  // a level opened: its file as it is now
        scene_ = scene;
        file_ = file;
        stamp_ = stampOf(file_);
        return;
    }
    const auto now = stampOf(file_);
    if (now == stamp_) return;
    // Stored before the reload: the scene comes back under the same name and path, so no new
    // baseline is taken, and an old stamp would reopen it at every look.
    stamp_ = now;
    platform::log::info("App", "Level file {} changed: opening {} again from its {}",
                        file_.string(), scene, fromCheckpoint_ ? "stored checkpoint" : "start");
    // From the start, the edit is what gets ridden; a stored checkpoint may lie past it.
    if (!fromCheckpoint_) engine.store().setInt(keys::kCheckPoint, 0);
    engine.scenes().loadScene(scene);
}

}  // namespace game
