#include "platform/input/input_mapping.hpp"

#include <algorithm>

namespace platform {

void InputMapping::bindKey(const std::string& gameKey, const std::string& physicalKey) {
    // One physical key works one control: a name that had this key before is left with none.
    for (auto& [game, physical] : keys_)
        if (game != gameKey && physical == physicalKey) physical.clear();
    keys_[gameKey] = physicalKey;
}

std::string InputMapping::physicalKeyOf(std::string_view gameKey) const {
    if (auto it = keys_.find(gameKey); it != keys_.end()) return it->second;
    // Never bound: its own key, unless another name took that key.
    const bool taken =
        std::any_of(keys_.begin(), keys_.end(), [&](const auto& b) { return b.second == gameKey; });
    return taken ? std::string() : std::string(gameKey);
}

std::string InputMapping::gameKeyOf(const std::string& physicalKey) const {
    for (const auto& [game, physical] : keys_)
        if (physical == physicalKey) return game;
    // A bound name's own key does nothing once the name works from another key.
    if (keys_.count(physicalKey)) return {};
    return physicalKey;
}

std::string InputMapping::padButtonOf(PadControl control) const {
    if (auto it = pad_.find(control); it != pad_.end()) return it->second;
    switch (control) {
        case PadControl::Throttle:
            return "a";
        case PadControl::Brake:
            return "b";
        case PadControl::LeanBack:
            return "dpleft";
        case PadControl::LeanForward:
            return "dpright";
    }
    return {};
}

}  // namespace platform
