// The engine's random source: the same seed gives the same run on every machine, every value of
// a range turns up, and nothing outside it.

#include <gmock/gmock.h>

#include <map>

#include "platform/core/random.hpp"
#include "support/test_engine.hpp"

namespace {

TEST(Random, TheSameSeedGivesTheSameNumbersEverywhere) {
    platform::Random a(42), b(42), c(43);
    // Stored values: a change of generator or of its arithmetic shows here, not only as two
    // runs that differ.
    EXPECT_EQ(a.next(), 0x15780b2e0c2ec716ull);
    b.next();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.next(), b.next());
    EXPECT_NE(platform::Random(42).next(), c.next());
    a.reseed(42);
    EXPECT_EQ(a.next(), 0x15780b2e0c2ec716ull) << "reseeding starts the sequence again";
    EXPECT_EQ(a.seed(), 42u);
}

TEST(Random, ARangeGivesEveryWholeNumberInItAndNoOther) {
    platform::Random r(7);
    std::map<int, int> seen;
    for (int i = 0; i < 5000; ++i) ++seen[r.range(0, 4)];
    ASSERT_EQ(seen.size(), 5u);
    for (const auto& [value, count] : seen) {
        EXPECT_GE(value, 0);
        EXPECT_LE(value, 4);
        EXPECT_GT(count, 850) << "about a fifth each";
    }
    EXPECT_EQ(r.range(3, 3), 3);
    EXPECT_EQ(r.range(5, 2), 5) << "an empty range gives its low end";
    const int wide = r.range(INT32_MIN, INT32_MAX);  // no overflow on the widest range
    (void)wide;
    for (int i = 0; i < 1000; ++i) {
        const double u = r.unit();
        EXPECT_GE(u, 0.0);
        EXPECT_LT(u, 1.0);
    }
}

class EngineRandom : public testing_support::EngineTest {};

TEST_F(EngineRandom, TheEngineStartsFromItsConfiguredSeed) {
    const std::uint64_t first = engine().random().next();
    EXPECT_EQ(first, platform::Random().next()) << "the default seed";
}

}  // namespace
