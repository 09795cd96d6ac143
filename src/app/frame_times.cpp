#include "app/frame_times.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include <fmt/format.h>

namespace game {

namespace {

constexpr std::size_t kFineBins = 10'000;   // 0.01 ms each, 0 to 100 ms
constexpr std::size_t kCoarseBins = 9'900;  // 1 ms each, 100 ms to 10 s
constexpr double kFineMs = 0.01;
constexpr double kFineEndMs = kFineMs * kFineBins;
constexpr std::size_t kBins = kFineBins + kCoarseBins + 1;  // the last: 10 s and longer

std::size_t binOf(double ms) {
    if (!(ms > 0.0)) return 0;
    // A hair over each edge, so that a time written to the hundredth lands in its own bin.
    if (ms < kFineEndMs)
        return std::min(kFineBins - 1, static_cast<std::size_t>(ms / kFineMs + 1e-6));
    return std::min(kBins - 1, kFineBins + static_cast<std::size_t>(ms - kFineEndMs));
}

double lowerEdge(std::size_t bin) {
    if (bin < kFineBins) return static_cast<double>(bin) * kFineMs;
    return kFineEndMs + static_cast<double>(bin - kFineBins);
}

}  // namespace

FrameTimes::FrameTimes() : counts_(kBins, 0) {}

void FrameTimes::add(double ms, bool drawn) {
    std::uint32_t& count = counts_[binOf(ms)];
    if (count < std::numeric_limits<std::uint32_t>::max()) ++count;
    ++frames_;
    if (drawn) ++drawn_;
    if (std::isfinite(ms)) longest_ = std::max(longest_, ms);
}

double FrameTimes::percentile(double q) const {
    if (frames_ == 0) return 0.0;
    // The frame at rank floor(q * n), counted from 0, as a sorted list of the times gives it.
    const auto rank = std::min<std::uint64_t>(
        frames_ - 1,
        static_cast<std::uint64_t>(std::clamp(q, 0.0, 1.0) * static_cast<double>(frames_)));
    std::uint64_t seen = 0;
    for (std::size_t bin = 0; bin < counts_.size(); ++bin) {
        seen += counts_[bin];
        if (seen > rank) return std::min(lowerEdge(bin), longest_);
    }
    return longest_;
}

std::string FrameTimes::summary(bool window) const {
    if (frames_ == 0) return "no frames";
    std::string s = fmt::format("median {:.2f} ms, p99 {:.2f} ms, max {:.2f} ms over {} frames",
                                percentile(0.5), percentile(0.99), longest_, frames_);
    if (window) s += fmt::format(", {} of them drawn", drawn_);
    return s;
}

}  // namespace game
