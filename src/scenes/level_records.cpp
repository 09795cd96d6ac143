#include "scenes/level_records.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"
#include "progress/scene_names.hpp"
#include "records/ghost.hpp"
#include "records/replay_library.hpp"
#include "records/replay_player.hpp"
#include "records/replay_recorder.hpp"
#include "records/ride_data.hpp"
#include "records/run_ledger.hpp"
#include "scenes/course_data.hpp"
#include "settings/settings_service.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

namespace {

constexpr const char* kBikesFile = "vehicles.json";

/// The ghost of the level's best run, if there is one to ride against this time.
void addGhost(Scene& scene, const RunKey& key, FreeModeGameManager& manager,
              Ref<ReplayRecorder> recorder) {
    auto& store = platform::engine().store();
    if (!SettingsService::get().current().ghost || ReplayPlayer::current() ||
        store.getInt(keys::kCheckPoint) != 0)
        return;
    std::optional<Replay> best = ReplayLibrary::beside(store).loadBest(key);
    if (!best || best->ghost.sampleCount() == 0 ||
        best->dataFingerprint != ridingSceneFingerprint(scene.name()))
        return;
    const auto vehicle = static_cast<std::size_t>(best->vehicle - 1);
    if (vehicle >= manager.CarsList.size()) return;
    GameObject& object = scene.createObject("Ghost");
    auto& ghost = object.addComponent<GhostRider>();
    ghost.track = std::move(best->ghost);
    ghost.splits = std::move(best->splits);
    ghost.bestHundredths = best->ridingHundredths;
    ghost.look = manager.CarsList[vehicle];
    ghost.live = recorder;
    Ref<FreeModeGameManager> m(manager);
    ghost.ridingTime = [m] { return m ? m->ridingTime() : 0.0; };
    ghost.firstEnding = [m] { return m ? m->firstEnding() : std::string(); };
    GameObject& label = scene.createObject("GhostGapText");
    auto& text = label.addComponent<platform::Text>();
    // Bottom centre, between the riding buttons: clear of the objective panel and the countdown.
    text.rect = {.anchor = {0.5f, 1.0f}, .offset = {0, -110}, .size = {500, 60}};
    text.fontSize = 40.0f;
    label.setActive(false);
    ghost.gapText = text;
}

}  // namespace

void addRunRecords(Scene& scene, const LevelData& level, FreeModeGameManager& manager) {
    GameObject& object = scene.createObject("RunRecords");
    // The ledger before the recorder: as the scene goes, the ledger still finds its recorder.
    auto& ledger = object.addComponent<RunLedger>();
    auto& recorder = object.addComponent<ReplayRecorder>();
    recorder.scene = scene.name();
    recorder.dataFingerprint = ridingSceneFingerprint(scene.name()).value_or(0);
    if (level.number > 0) ledger.key = RunKey{RunKey::Kind::Level, level.number};
    Ref<FreeModeGameManager> m(manager);
    ledger.ridingTime = [m] { return m ? m->ridingTime() : 0.0; };
    ledger.firstEnding = [m] { return m ? m->firstEnding() : std::string(); };
    ledger.fromStart = [m] { return m && m->startCheckPoint() == 0; };
    ledger.recorder = recorder;
    if (ledger.key) addGhost(scene, *ledger.key, manager, Ref<ReplayRecorder>(recorder));
}

std::optional<std::uint64_t> ridingSceneFingerprint(const std::string& scene) {
    if (scene == scenes::kTestTrack)
        return fingerprintDataFiles({"levels/testtrack.json", kBikesFile});
    if (scene == scenes::kGameplay) {
        // The course scene reads every course level's file as it opens.
        std::vector<std::string> files;
        for (int n = 1; n <= keys::kLevelCount; ++n) files.push_back(courseFileName(n));
        files.push_back(kBikesFile);
        return fingerprintDataFiles(files);
    }
    for (int n = 1; n <= keys::kLevelCount; ++n)
        if (scene == scenes::level(n)) return fingerprintDataFiles({levelFileName(n), kBikesFile});
    return std::nullopt;
}

}  // namespace game
