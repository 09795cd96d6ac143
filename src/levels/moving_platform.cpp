/*
 * Turns a count of physics steps into a point on a path of stops. fixedUpdate() works the position
 * out afresh from steps_ instead of adding small moves, so rounding errors do not pile up, and
 * positionAt() changes no state, so it can be asked about other times.
 */
#include "levels/moving_platform.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace game {

void MovingPlatform::start() {
    if (!stops.empty()) transform().setLocalPosition(positionAt(0.0));
}

void MovingPlatform::fixedUpdate() {
    ++steps_;
    transform().setLocalPosition(
        positionAt(static_cast<double>(steps_) * platform::engine().time().fixedDeltaTime()));
}

glm::vec3 MovingPlatform::positionAt(double seconds) const {
    if (stops.size() < 2 || period <= 0.0f) return stops.empty() ? glm::vec3(0.0f) : stops[0];
    // A round is the legs out to the last stop and the same legs back, each a move then a stand.
    const int legs = 2 * (static_cast<int>(stops.size()) - 1);
    const double leg = static_cast<double>(period) / legs;
    const double move = std::max(1e-3, leg - static_cast<double>(pause));
    double t =
        std::fmod(seconds + static_cast<double>(phase) * period, static_cast<double>(period));
    // fmod keeps the sign of its first operand, so a negative time or phase is moved up into the
    // round.
    if (t < 0.0) t += period;
    // With 3 stops, period 6 and pause 0.5 there are 4 legs of 1.5 s, each moving for 1 s. At t =
    // 3.5, n is 2 and into is 0.5, so the platform is halfway from stop 2 back to stop 1.
    const int n = std::min(legs - 1, static_cast<int>(t / leg));
    const double into = std::min(1.0, (t - n * leg) / move);
    const double eased = into * into * (3.0 - 2.0 * into);
    const int last = static_cast<int>(stops.size()) - 1;
    const int from = n <= last - 1 ? n : legs - n;
    const int to = n <= last - 1 ? n + 1 : legs - n - 1;
    return glm::mix(stops[static_cast<std::size_t>(from)], stops[static_cast<std::size_t>(to)],
                    static_cast<float>(eased));
}

}  // namespace game
