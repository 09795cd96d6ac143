#pragma once
// What the two results controllers share: the first-frame steps (payout, texts, the panel and
// sound of the result, the unlock, the rate prompt) and the load behind the loading bar.
//
// Each finished run is paid once: the run's end stores "RunPaid" = 0 with its result, the payout
// stores 1. Opening the results scene again (a second ending of the same run, a reload) shows the
// same result and pays nothing more.

#include <string>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/ref.hpp"
#include "platform/core/sequence.hpp"
#include "platform/ui/widgets.hpp"

namespace game::results {

/// Adds the stored run's "Earning" to "TotalEarning" unless that run is paid already; returns
/// the stored total afterwards.
int payOut();

/// The text widget on `holder` (the screen's earning and time texts are objects that carry one).
platform::Text& textOn(const platform::Ref<platform::GameObject>& holder);

/// " 37 Sec" and " $ 150", as the screen shows the stored time and earning.
std::string timeText(int seconds);
std::string earningText(int dollars);

/// The opening steps, in order, on either controller (their fields have the same names). False
/// when the stored result is none of the three, so that no panel (and no button) came up.
template <class Screen>
bool open(Screen& s);

}  // namespace game::results

#include "menus/results_screen_impl.hpp"
