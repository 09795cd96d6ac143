#pragma once
// What every riding scene keeps of its run, the numbered levels and the course alike: the ledger
// and the replay recorder on a "RunRecords" object, and the ghost of the track's best run when
// the player rides from the start with the ghost on. The scenes' builders (level_records.cpp,
// course_records.cpp) wire them to their own run manager.
//
// Objects: "RunRecords"; "Ghost" with a "Ghost<part>" object a bike part; "GhostGapText".

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/scene.hpp"
#include "progress/best_times.hpp"

namespace game {

class ReplayRecorder;

/// What the records read of a run manager (FreeModeGameManager, HudCameraScript): its riding
/// time, its first ending ("" while it rides), whether the run started at the start.
struct RunHooks {
    std::function<double()> ridingTime;
    std::function<std::string()> firstEnding;
    std::function<bool()> fromStart;

    /// The hooks of `manager`, reading nothing once it is gone.
    template <class Manager>
    static RunHooks of(Manager& manager) {
        platform::Ref<Manager> m(manager);
        return {
            .ridingTime = [m] { return m ? m->ridingTime() : 0.0; },
            .firstEnding = [m] { return m ? std::string(m->firstEnding()) : std::string(); },
            .fromStart = [m] { return m && m->startCheckPoint() == 0; },
        };
    }
};

/// Adds "RunRecords" to a riding scene: the ledger of the run on `key` (none: the run keeps no
/// best time) and the recorder of its replay, whose fields beyond the scene and its data's
/// fingerprint the caller may still fill. The recorder lives as long as the scene.
ReplayRecorder& addRunLedger(platform::Scene& scene, const std::optional<RunKey>& key,
                             const RunHooks& hooks);

/// Adds the ghost of `key`'s best run, if there is one to ride against this time: the ghost is
/// switched on, no replay plays, the run starts at the start, and the best run rode this data
/// on one of `vehicles` (entry n-1 is vehicle n, whose look the ghost copies).
void addBestRunGhost(platform::Scene& scene, const RunKey& key,
                     const std::vector<platform::Ref<platform::GameObject>>& vehicles,
                     const RunHooks& hooks, ReplayRecorder& live);

}  // namespace game
