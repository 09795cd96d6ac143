#pragma once
// Plan jobs as processes: `stunt-trials level plan FILE` run by this very program, its output
// into a file of its own, asked after without waiting. The editor's PLAN IT goes through here.

#include "scenes/plan_job.hpp"

namespace game {

/// Makes startPlanJob run the planner as a process of this program.
void usePlanProcesses();

}  // namespace game
