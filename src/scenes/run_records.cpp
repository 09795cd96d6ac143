/*
 * Sets up the record keeping of one run in a riding scene. addRunLedger makes the ledger and the
 * recorder and returns the recorder, which addBestRunGhost then takes as the live side of its
 * comparison, so the ledger call comes first. The ghost is built from a stored replay, and is left
 * out without an error when a check on the setting, the checkpoint, the replay or its vehicle
 * fails.
 */
#include "scenes/run_records.hpp"

#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/keys.hpp"
#include "records/ghost.hpp"
#include "records/replay_library.hpp"
#include "records/replay_player.hpp"
#include "records/replay_recorder.hpp"
#include "records/run_ledger.hpp"
#include "scenes/level_records.hpp"
#include "settings/settings_service.hpp"

namespace game {

using platform::GameObject;
using platform::Ref;
using platform::Scene;

ReplayRecorder& addRunLedger(Scene& scene, const std::optional<RunKey>& key,
                             const RunHooks& hooks) {
    GameObject& object = scene.createObject("RunRecords");
    // The ledger before the recorder: as the scene goes, the ledger still finds its recorder.
    auto& ledger = object.addComponent<RunLedger>();
    auto& recorder = object.addComponent<ReplayRecorder>();
    recorder.scene = scene.name();
    // A scene without a fingerprint is recorded as 0.
    recorder.dataFingerprint = ridingSceneFingerprint(scene.name()).value_or(0);
    ledger.key = key;
    ledger.ridingTime = hooks.ridingTime;
    ledger.firstEnding = hooks.firstEnding;
    ledger.fromStart = hooks.fromStart;
    ledger.recorder = recorder;
    return recorder;
}

namespace {

/// The best run to ride against, if this run may have one.
std::optional<Replay> bestRunToRace(const Scene& scene, const RunKey& key) {
    auto& store = platform::engine().store();
    if (!SettingsService::get().current().ghost || ReplayPlayer::current() ||
        store.getInt(keys::kCheckPoint) != 0)
        return std::nullopt;
    std::optional<Replay> best = ReplayLibrary::beside(store).loadBest(key, store);
    // An empty fingerprint equals no number, not even a recorded 0, so a scene without one gets no
    // ghost.
    if (!best || best->ghost.sampleCount() == 0 ||
        best->dataFingerprint != ridingSceneFingerprint(scene.name()))
        return std::nullopt;
    return best;
}

Ref<platform::Text> addGapText(Scene& scene) {
    GameObject& label = scene.createObject("GhostGapText");
    auto& text = label.addComponent<platform::Text>();
    // Bottom centre, between the riding buttons: clear of the objective panel and the countdown.
    text.rect = {.anchor = {0.5f, 1.0f}, .offset = {0, -110}, .size = {500, 60}};
    text.fontSize = 40.0f;
    // Starts hidden; the returned Ref gives the ghost its way to the label.
    label.setActive(false);
    return Ref<platform::Text>(text);
}

}  // namespace

void addBestRunGhost(Scene& scene, const RunKey& key, const std::vector<Ref<GameObject>>& vehicles,
                     const RunHooks& hooks, ReplayRecorder& live) {
    std::optional<Replay> best = bestRunToRace(scene, key);
    if (!best) return;
    // The file's vehicle number is outside input: bounded before it picks a look.
    if (best->vehicle < 1 || static_cast<std::size_t>(best->vehicle) > vehicles.size()) return;
    // Vehicle numbers start at 1, entries at 0: of three vehicles, number 3 picks entry 2, while 0
    // and 4 have already returned.
    const auto vehicle = static_cast<std::size_t>(best->vehicle - 1);
    GameObject& object = scene.createObject("Ghost");
    auto& ghost = object.addComponent<GhostRider>();
    // Only the track and the splits are moved out, so reading the time from `best` below is still
    // valid.
    ghost.track = std::move(best->ghost);
    ghost.splits = std::move(best->splits);
    ghost.bestHundredths = best->ridingHundredths;
    ghost.look = vehicles[vehicle];
    ghost.live = live;
    ghost.ridingTime = hooks.ridingTime;
    ghost.firstEnding = hooks.firstEnding;
    ghost.gapText = addGapText(scene);
}

}  // namespace game
