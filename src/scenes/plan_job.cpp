/*
 * Holds one starter in a function-local static, built on first use, and hands each level to it;
 * while empty, starting yields null.
 */
#include "scenes/plan_job.hpp"

namespace game {

namespace {
PlanJobStarter& current() {
    static PlanJobStarter starter;
    return starter;
}
}  // namespace

void setPlanJobStarter(PlanJobStarter starter) {
    current() = std::move(starter);
}

std::unique_ptr<PlanJob> startPlanJob(const std::filesystem::path& level) {
    if (!current()) return nullptr;
    return current()(level);
}

}  // namespace game
