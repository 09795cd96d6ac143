#pragma once
// Small labels of the records on the menus: a track's best time on its selection button, the
// statistics panel, and a panel that steps aside while another (the exit dialog) is shown.

#include <optional>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/ui/widgets.hpp"
#include "progress/best_times.hpp"

namespace game {

/// A track's best time, in the colour of the medal it wins (white for none); empty without one.
class BestTimeLabel : public platform::Behaviour<BestTimeLabel> {
  public:
    RunKey key;
    std::optional<MedalThresholds> medals;
    void onEnable() override;
    /// The colour of a medal's time.
    static glm::vec4 colorOf(Medal medal);
};

/// The statistics, and the best times and medals over the numbered levels.
class StatisticsPanel : public platform::Behaviour<StatisticsPanel> {
  public:
    /// One text per line of lines().
    std::vector<platform::Ref<platform::Text>> lineTexts;
    /// The levels' medal times, entry n-1 for level n.
    std::vector<std::optional<MedalThresholds>> levelMedals;

    void onEnable() override;
    /// "RUNS 12", "FINISHES 5", ..., "BEST TIMES 3 OF 15", "MEDALS 1 GOLD 2 SILVER 0 BRONZE".
    std::vector<std::string> lines() const;
};

/// Hides its object while `over` is shown: the exit dialog, which Escape brings up, must never
/// sit behind a panel.
class StepsAsideFor : public platform::Behaviour<StepsAsideFor> {
  public:
    platform::Ref<platform::GameObject> over;
    void update() override;
};

}  // namespace game
