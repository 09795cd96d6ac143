#pragma once
// The engine's random source: every random choice of the game draws from it, so a run is the
// same run again from the same seed (tests fix it; a replay records it). A small, fast generator
// (SplitMix64 seeding a xoshiro256**), identical on every platform and compiler, unlike the
// standard library's distributions.

#include <cstdint>

namespace platform {

class Random {
  public:
    static constexpr std::uint64_t kDefaultSeed = 0x5EED5EED5EEDull;

    explicit Random(std::uint64_t seed = kDefaultSeed) { reseed(seed); }

    /// Starts the sequence again from `seed`.
    void reseed(std::uint64_t seed);
    std::uint64_t seed() const { return seed_; }

    /// The next raw 64 bits.
    std::uint64_t next();
    /// A whole number from `low` to `high`, both included (`low` when high < low).
    int range(int low, int high);
    /// A number from 0 (included) to 1 (excluded).
    double unit();

  private:
    std::uint64_t seed_ = 0;
    std::uint64_t state_[4] = {};
};

}  // namespace platform
