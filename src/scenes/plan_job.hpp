#pragma once
// The editor's PLAN IT: the level planner run on the level's file while the editor goes on (the
// planner takes seconds to a minute). The editor only starts a job and asks it each frame
// whether it has ended; the app says how a job runs (the game's own `level plan`, as a process
// of its own), so that the scenes reach no process of their own.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace game {

class PlanJob {
  public:
    virtual ~PlanJob() = default;
    /// What the planner said last once it has ended ("Proof written to ...", "No ride found
    /// ..."); nothing while it plans.
    virtual std::optional<std::string> ended() = 0;
    /// True once it ended with a proof written and checked.
    virtual bool proven() const = 0;
};

using PlanJobStarter = std::function<std::unique_ptr<PlanJob>(const std::filesystem::path& level)>;

/// The app sets how plan jobs run.
void setPlanJobStarter(PlanJobStarter starter);
/// Starts planning `level`; null when nothing can plan (no starter set, or it failed to start).
std::unique_ptr<PlanJob> startPlanJob(const std::filesystem::path& level);

}  // namespace game
