#include "progress/run_result.hpp"

#include <algorithm>
#include <cmath>

#include "platform/base/log.hpp"
#include "platform/core/engine.hpp"
#include "platform/store/progress_store.hpp"
#include "progress/keys.hpp"

namespace game {

namespace {
RunResultHooks& hooks() {
    static RunResultHooks current;
    return current;
}
}  // namespace

void setRunResultHooks(RunResultHooks h) {
    hooks() = std::move(h);
}

void clearRunResultHooks(const void* owner) {
    if (hooks().owner == owner) hooks() = {};
}

void storeRunResult(int earning, int timeLeft, const std::string& gameOver) {
    // One transaction: a results screen must never find half of a new result beside half of the
    // last one. A new result is unpaid until a results screen pays it (once).
    if (auto before = hooks().beforeResult) before(gameOver);
    const bool durable =
        platform::engine().store().transaction([&](platform::ProgressStore::Batch& b) {
            b.setInt(keys::kRunPaid, 0);
            b.setInt(keys::kEarning, earning);
            b.setInt(keys::kTime, timeLeft);
            b.setString(keys::kGameOver, gameOver);
            if (hooks().addToResult) hooks().addToResult(b, gameOver);
        });
    platform::log::info("Progress", "Run result stored: {} earning {} time {}", gameOver, earning,
                        timeLeft);
    // A copy: what runs after the result may set new hooks (a scene change) while it runs.
    if (auto after = hooks().afterStored) after(gameOver, durable);
}

int wholeSeconds(float seconds) {
    // A float outside int's range (or NaN) would be undefined to convert; such a timer is broken
    // scene content, and 0 is the harmless reading.
    if (!std::isfinite(seconds)) return 0;
    const double clamped = std::clamp(static_cast<double>(seconds), -2147483648.0, 2147483647.0);
    return static_cast<int>(clamped);
}

}  // namespace game
