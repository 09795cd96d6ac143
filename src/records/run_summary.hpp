#pragma once
// What the results screen shows of a run's records, beside its own panels: the riding time, a
// new best time or the best to beat, the medal won and how far the next one is; and WATCH
// REPLAY, which plays the run's replay and comes back to the results.

#include <optional>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/best_times.hpp"
#include "progress/medals.hpp"

namespace game {

class RunSummary : public platform::Behaviour<RunSummary> {
  public:
    /// The track of the stored "Level", and its medal times (none: it gives no medals).
    RunKey key;
    std::optional<MedalThresholds> medals;
    platform::Ref<platform::Text> timeText, bestText, medalText;

    void start() override;

    /// The three lines for the stored run: "TIME 37.25", "NEW BEST!" or "BEST 35.10",
    /// "SILVER MEDAL  1.20 TO GOLD"; empty lines are not shown.
    static std::vector<std::string> linesFor(const platform::ProgressStore& store,
                                             const RunKey& key,
                                             const std::optional<MedalThresholds>& medals);
};

/// The results' WATCH REPLAY: plays the newest run's replay, and comes back to "Game Over".
class WatchReplay : public platform::Behaviour<WatchReplay> {
  public:
    /// Shown only when there is a replay to watch, and the stored result was ridden to (not a
    /// skipped course).
    void start() override;
    void watch();
};

}  // namespace game
