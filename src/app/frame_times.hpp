#pragma once
// FrameTimes: what the frames of a run took, for --frame-stats' log line ("median 1.42 ms, p99
// 3.10 ms, max 9.80 ms over 419 frames"). A run may last for days, so the times are counted into
// fixed bins rather than kept one by one: its memory is the same after ten frames as after ten
// million. Bins are 0.01 ms wide up to 100 ms (what the line shows, to the hundredth) and 1 ms
// wide up to 10 s; the longest frame is kept exactly.

#include <cstdint>
#include <string>
#include <vector>

namespace game {

class FrameTimes {
  public:
    FrameTimes();

    /// One frame that took `ms` milliseconds; `drawn`: the window drew it.
    void add(double ms, bool drawn);
    /// Frames added so far.
    std::uint64_t frames() const { return frames_; }
    /// The time at or under which the share `q` (0 to 1) of the frames lie: the lower edge of the
    /// bin of the frame at that rank (0.01 ms under 100 ms).
    double percentile(double q) const;
    double longest() const { return longest_; }
    /// The bytes the counts take: fixed for the life of the object.
    std::size_t memoryBytes() const { return counts_.capacity() * sizeof(std::uint32_t); }

    /// "median 1.42 ms, p99 3.10 ms, max 9.80 ms over 419 frames", and with `window` how many of
    /// them were drawn; "no frames" before the first.
    std::string summary(bool window) const;

  private:
    std::vector<std::uint32_t> counts_;
    std::uint64_t frames_ = 0;
    std::uint64_t drawn_ = 0;
    double longest_ = 0.0;
};

}  // namespace game
