#pragma once
// Keeps a mix under a ceiling with one gain over every sound (the listener's). Each sound is
// given as how much it can put on one speaker at gain 1 (its reach: its gain, its clip's loudest
// sample still to come, its distance and panning), and the gain is the largest that keeps the
// sum of them under the ceiling.
//
// A mixer does not lower a gain at once: it fades to the new one over a block of samples (OpenAL
// Soft's fade is under 2048 samples), while a sound that starts plays at its gain from its first
// sample. So for `fadeFrames` of the mix clock after a sound's level was lowered, it still counts
// at the highest level it was given in that time; rising gains fade up, which never passes the
// new level. The mix clock counts the frames mixed (the loopback device) or the frames real time
// would have mixed (a playing device). Levels given within kSameMoment of each other (several
// sounds starting in one frame) are one: the mixer can only have used the last.

#include <cstdint>
#include <map>
#include <vector>

namespace platform {

class MixCeiling {
  public:
    MixCeiling(float ceiling, std::uint64_t fadeFrames) : ceiling_(ceiling), fade_(fadeFrames) {}

    struct Sound {
        unsigned id;  // the same sound keeps its id from call to call
        float reach;  // the most it can put on one speaker at gain 1
    };
    /// The gain for `sounds` at `now` on the mix clock, at most 1. Remembers the levels given.
    float gainFor(const std::vector<Sound>& sounds, std::uint64_t now);

  private:
    struct Level {
        std::uint64_t at;
        float level;
    };
    /// The highest level `id` may still be at, the fades under way counted.
    float heldLevel(unsigned id, std::uint64_t now);

    static constexpr std::uint64_t kSameMoment = 32;  // frames of the mix

    float ceiling_;
    std::uint64_t fade_;
    std::map<unsigned, std::vector<Level>> given_;  // each sound's recent levels, oldest first
};

}  // namespace platform
