#include "platform/audio/mix_ceiling.hpp"

#include <algorithm>

namespace platform {

float MixCeiling::heldLevel(unsigned id, std::uint64_t now) {
    auto it = given_.find(id);
    if (it == given_.end()) return 0.0f;
    std::vector<Level>& levels = it->second;
    // A level given before the window has been faded away from, unless it is the last one given
    // before it: the sound may still be fading from that one to the next.
    std::size_t firstInWindow = 0;
    while (firstInWindow < levels.size() && now - levels[firstInWindow].at > fade_) ++firstInWindow;
    if (firstInWindow > 1) levels.erase(levels.begin(), levels.begin() + (firstInWindow - 1));
    // A level given this moment has not been mixed yet: the next one given replaces it.
    float held = 0.0f;
    for (const Level& l : levels)
        if (now - l.at >= kSameMoment) held = std::max(held, l.level);
    return held;
}

float MixCeiling::gainFor(const std::vector<Sound>& sounds, std::uint64_t now) {
    std::vector<float> held(sounds.size());
    float reach = 0.0f;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        held[i] = heldLevel(sounds[i].id, now);
        reach += sounds[i].reach;
    }
    // The sum at gain g, each sound at least where its fade still holds it; it grows with g.
    auto loudest = [&](float g) {
        float sum = 0.0f;
        for (std::size_t i = 0; i < sounds.size(); ++i)
            sum += std::max(held[i], sounds[i].reach * g);
        return sum;
    };
    float gain = reach > ceiling_ ? ceiling_ / reach : 1.0f;
    if (loudest(gain) > ceiling_) {
        float low = 0.0f, high = gain;
        for (int step = 0; step < 24; ++step) {
            const float mid = 0.5f * (low + high);
            (loudest(mid) <= ceiling_ ? low : high) = mid;
        }
        gain = low;
    }
    // A sound not given now has ended: it is forgotten once its last level is out of the window.
    std::erase_if(given_, [&](const auto& entry) {
        const bool ended = std::none_of(sounds.begin(), sounds.end(),
                                        [&](const Sound& s) { return s.id == entry.first; });
        return ended && now - entry.second.back().at > fade_;
    });
    for (const Sound& s : sounds) {
        std::vector<Level>& levels = given_[s.id];
        if (!levels.empty() && now - levels.back().at < kSameMoment)
            levels.back() = {now, s.reach * gain};
        else
            levels.push_back({now, s.reach * gain});
    }
    return gain;
}

}  // namespace platform
