// The frame times of --frame-stats: the line reads as the sorted list of every frame's time
// gives it (to the hundredth of a millisecond it shows), and counting them takes the same memory
// after ten frames as after millions (a headless run that goes on for days must not grow).

#include <gtest/gtest.h>

#include <vector>

#include "app/frame_times.hpp"

namespace {

using game::FrameTimes;

TEST(FrameTimes, TheLineReadsAsTheSortedTimesGiveIt) {
    struct Case {
        const char* what;
        std::vector<double> ms;
        bool window;
        const char* line;
    };
    std::vector<double> mostlyQuick(98, 1.42);
    mostlyQuick.insert(mostlyQuick.end(), {3.1, 9.8});
    const Case cases[] = {
        {"no frames", {}, false, "no frames"},
        {"one frame", {2.5}, false, "median 2.50 ms, p99 2.50 ms, max 2.50 ms over 1 frames"},
        {"a slow one among quick ones", mostlyQuick, false,
         "median 1.42 ms, p99 9.80 ms, max 9.80 ms over 100 frames"},
        {"long frames past the fine bins",
         {150.0, 150.0, 4321.5},
         true,
         "median 150.00 ms, p99 4321.00 ms, max 4321.50 ms over 3 frames, 3 of them drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameTimes times;
        for (double ms : c.ms) times.add(ms, true);
        EXPECT_EQ(times.summary(c.window), c.line);
    }
}

TEST(FrameTimes, CountingTakesTheSameMemoryForEveryFrameCount) {
    FrameTimes times;
    times.add(1.0, false);
    const std::size_t bytes = times.memoryBytes();
    for (int i = 0; i < 5'000'000; ++i) times.add(0.5 + (i % 2000) * 0.01, i % 3 == 0);
    EXPECT_EQ(times.memoryBytes(), bytes);
    EXPECT_EQ(times.frames(), 5'000'001u);
    EXPECT_NEAR(times.percentile(0.5), 10.49, 0.011);
    EXPECT_NEAR(times.longest(), 20.49, 1e-9);
}

}  // namespace
