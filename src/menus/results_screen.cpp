#include "menus/results_screen.hpp"

#include <algorithm>
#include <cstdint>

#include "platform/core/errors.hpp"
#include "platform/core/log.hpp"

namespace game::results {

using platform::engine;

int payOut() {
    auto& store = engine().store();
    const int total = store.getInt(keys::kTotalEarning);
    if (store.getInt(keys::kRunPaid) != 0) {
        platform::log::info("Results: this run is paid already, total stays {}", total);
        return total;
    }
    // Widened: a total near the int limit must not wrap into debt.
    const long long sum = static_cast<long long>(total) + store.getInt(keys::kEarning);
    const int paid = static_cast<int>(std::clamp<long long>(sum, INT32_MIN, INT32_MAX));
    store.setInt(keys::kTotalEarning, paid);
    store.setInt(keys::kRunPaid, 1);
    return paid;
}

platform::Text& textOn(const platform::Ref<platform::GameObject>& holder) {
    auto* text = holder->getComponent<platform::Text>();
    if (!text) throw platform::MissingReferenceError(holder->name + " has no Text");
    return *text;
}

std::string timeText(int seconds) {
    return " " + std::to_string(seconds) + " Sec";
}
std::string earningText(int dollars) {
    return " $ " + std::to_string(dollars);
}

}  // namespace game::results
