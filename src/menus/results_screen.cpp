#include "menus/results_screen.hpp"

#include "platform/base/errors.hpp"
#include "platform/base/log.hpp"
#include "progress/counters.hpp"

namespace game::results {

using platform::engine;

int payOut() {
    auto& store = engine().store();
    const int total = store.getInt(keys::kTotalEarning);
    if (store.getInt(keys::kRunPaid) != 0) {
        platform::log::info("Menu", "this run is paid already, total stays {}", total);
        return total;
    }
    const int paid = saturatingAdd(total, store.getInt(keys::kEarning));
    // The money and the mark that it was paid go together: a payout saved without its mark
    // would pay the same run again, a mark without the money would lose it.
    store.transaction([&](platform::ProgressStore::Batch& b) {
        b.setInt(keys::kTotalEarning, paid);
        b.setInt(keys::kRunPaid, 1);
    });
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
